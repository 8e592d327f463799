// SPDX-License-Identifier: GPL-3.0-or-later
// The windows of the program: the configuration window, and the reminder as a message box.
// A part of its own, opened by the program file when a display is there.
#include "platform/Display.h"
#include "platform/ProgramInfo.h"
#include "platform/ProgramParts.h"
#include "platform/TerminalDialogs.h"
#include "platform_gui/QtDialogs.h"
#include "platform_gui/SingleInstance.h"
#include "reminder/CommandLine.h"
#include "reminder/ListCheckRun.h"
#include "reminder/ReminderDay.h"
#include "reminder/ReminderRun.h"
#include "ui/GenderWindow.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <memory>
#include <unistd.h>

using namespace wfw;

extern "C" int WiegenfestwachtFenster(int argc, char *argv[]) {
    // The part's signature is the one the program file looks for.
    [[maybe_unused]] const WindowPartEntry self = &WiegenfestwachtFenster;
    // The program file made the locale German before it opened this part.
    PreferNativeWayland();
    TellDesktopTheEntry();
    QApplication app(argc, argv);
    QApplication::setApplicationName(kApplicationTitle);
    QApplication::setWindowIcon(ProgramIcon());
    InstallGermanTranslation(app);
    QtDialogs dialogs;
    // The chime is a part of its own, opened when a reminder sounds: the window part links
    // no sound library.
    PartSound sound([] { QApplication::beep(); });
    RunOptions options;
    const QStringList arguments = CommandLineArguments(argc, argv);
    const QDate today = QDate::currentDate();
    const QString dayFile = ReminderDayFile();
    if (!ParseCommandLine(arguments, options, dialogs)) {
        // The check of the lists answers where it was asked: in the terminal it was started
        // from, else in a message box. It reminds of nothing and records no day.
        if (options.CheckLists) {
            TerminalDialogs terminal;
            Dialogs &answer = isatty(STDOUT_FILENO) ? static_cast<Dialogs &>(terminal) : dialogs;
            return RunListCheckMode(options, today, answer);
        }
        // The daily timer's run shows only when no other run has shown that day; the
        // program file has already let it end where the day was taken before it started.
        if (IsDailyRun(arguments))
            return RunReminderMode(options, today, dialogs, sound,
                                   [&] { return ClaimReminderDay(dayFile, today); });
        // The login run reminds at every login. It records the day at its start, so that a
        // daily run started at the same login keeps quiet.
        RecordReminderDay(dayFile, today);
        return RunReminderMode(options, today, dialogs, sound);
    }

    // One window per folder of lists: a second start brings the first to the front.
    SingleInstance instance(DataDirectory());
    if (instance.HandOverToRunning())
        return 0;
    auto window =
        std::make_unique<MainWindow>(SystemMainWindowEnvironment(options, dialogs, sound));
    // The gender window is made at its first showing (until then no hidden dialog stands in
    // a screen reader's list of windows) and lives on hidden, as long as the main window.
    GenderWindow *genderWindow = nullptr;
    window->ShowGenderWindow = [&genderWindow, &window, &dialogs] {
        if (!genderWindow)
            genderWindow = new GenderWindow(SystemGenderEnvironment(dialogs), window.get());
        genderWindow->ShowModal();
    };
    instance.Listen([&window] { BringToFront(*window); });
    window->show();
    return QApplication::exec();
}
