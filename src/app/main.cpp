// Entry point: reminder mode from valid parameters, configuration mode otherwise.
#include "app/CommandLine.h"
#include "platform/Dialogs.h"
#include "platform/Display.h"
#include "platform/QtDialogs.h"
#include "platform/Sound.h"
#include "reminder/ReminderRun.h"
#include "sources/ListFiles.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <memory>

using namespace wfw;

namespace {

// Reminder mode: remind, then purge the appointment file. A reader error is shown and
// does not keep the purge from running.
int RunReminderMode() {
    const RunOptions &options = GlobalRunOptions();
    const QDate today = QDate::currentDate();
    int exitCode = 0;
    try {
        RunReminder(options, today, dialogs(), sound());
    } catch (const std::exception &error) {
        dialogs().ShowMessage(QString::fromStdString(error.what()), MessageKind::Error);
        exitCode = 1;
    }
    if (options.UseAppointmentFile) {
        try {
            PurgeExpiredAppointments(options.ProgramDir, today);
        } catch (const std::exception &error) {
            dialogs().ShowMessage(QString::fromStdString(error.what()), MessageKind::Error);
            exitCode = 1;
        }
    }
    return exitCode;
}

} // namespace

int main(int argc, char *argv[]) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    if (!HasGraphicalDisplay()) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(kApplicationTitle);
        SetBeep(TerminalBeep);
        if (ParseCommandLine()) {
            dialogs().ShowMessage(
                QStringLiteral("Das Einstellungsfenster von Wiegenfestwacht braucht eine "
                               "grafische Arbeitsoberfläche. Ohne sie erinnert das Programm nur "
                               "mit gültigen Parametern, zum Beispiel: wiegenfestwacht /g /t"),
                MessageKind::Error);
            return 2;
        }
        return RunReminderMode();
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(kApplicationTitle);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/ICON/MAINICON")));
    InstallGermanTranslation(app);
    QtDialogs qtDialogs;
    SetDialogs(&qtDialogs);
    SetBeep([] { QApplication::beep(); });
    if (!ParseCommandLine()) {
        const int exitCode = RunReminderMode();
        SetDialogs(nullptr);
        return exitCode;
    }
    auto window = std::make_unique<TForm1>();
    window->show();
    const int exitCode = QApplication::exec();
    window.reset();
    SetDialogs(nullptr);
    return exitCode;
}
