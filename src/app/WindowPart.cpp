// The windows of the program: the configuration window, and the reminder as a message box.
// A part of its own, opened by the program file when a display is there.
#include "platform/AlsaSound.h"
#include "platform/Display.h"
#include "platform/ProgramInfo.h"
#include "platform/ProgramParts.h"
#include "platform/QtDialogs.h"
#include "platform/SingleInstance.h"
#include "reminder/CommandLine.h"
#include "reminder/ReminderRun.h"
#include "ui/GenderWindow.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <memory>

using namespace wfw;

extern "C" int WiegenfestwachtFenster(int argc, char *argv[]) {
    // The part's signature is the one the program file looks for.
    [[maybe_unused]] const WindowPartEntry self = &WiegenfestwachtFenster;
    UseGermanLocale();
    PreferX11OnWayland();
    QApplication app(argc, argv);
    QApplication::setApplicationName(kApplicationTitle);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/ICON/MAINICON")));
    InstallGermanTranslation(app);
    QtDialogs dialogs;
    AlsaSound sound([] { QApplication::beep(); });
    RunOptions options;
    if (!ParseCommandLine(CommandLineArguments(argc, argv), options, dialogs))
        return RunReminderMode(options, QDate::currentDate(), dialogs, sound);

    // One window per folder of lists: a second start brings the first to the front.
    SingleInstance instance(DataDirectory());
    if (instance.HandOverToRunning())
        return 0;
    // The help viewers this window starts answer to it alone.
    if (qEnvironmentVariableIsEmpty("WIEGENFESTWACHT_HILFE_KANAL"))
        qputenv("WIEGENFESTWACHT_HILFE_KANAL",
                "wiegenfestwacht-hilfe-" + QByteArray::number(QCoreApplication::applicationPid()));
    auto window = std::make_unique<TForm1>(SystemFormEnvironment(options, dialogs, sound));
    // The gender window is made at its first showing (until then no hidden dialog stands in
    // a screen reader's list of windows) and lives on hidden, as long as the main window.
    TForm2 *genderWindow = nullptr;
    window->ShowGenderWindow = [&genderWindow, &window, &dialogs] {
        if (!genderWindow)
            genderWindow = new TForm2(SystemGenderEnvironment(dialogs), window.get());
        genderWindow->ShowModal();
    };
    instance.Listen([&window] {
        window->showNormal();
        window->raise();
        window->activateWindow();
    });
    window->show();
    return QApplication::exec();
}
