// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point: reminder mode from valid parameters, configuration mode otherwise. In a
// terminal the program loads only what the reminder uses; the windows are a part of their
// own, opened when a display is there.
#include "platform/Display.h"
#include "platform/GermanLocale.h"
#include "platform/ProgramInfo.h"
#include "platform/ProgramParts.h"
#include "platform/TerminalDialogs.h"
#include "reminder/CommandLine.h"
#include "reminder/ListCheckRun.h"
#include "reminder/ReminderDay.h"
#include "reminder/ReminderRun.h"

#include <QCoreApplication>
#include <QLocale>

#include <cstdio>

using namespace wfw;

namespace {

// Without a desktop: the reminder goes to the terminal, the settings window cannot open.
int RunInTerminal(int argc, char *argv[]) {
    // The daily timer's run without its windows has no one to show to: it ends without a
    // word, so that nothing lands in the journal.
    if (IsDailyRun(CommandLineArguments(argc, argv)))
        return 0;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(kApplicationTitle);
    TerminalDialogs dialogs;
    PartSound sound(TerminalBeep);
    RunOptions options;
    if (ParseCommandLine(CommandLineArguments(argc, argv), options, dialogs)) {
        // On a Wayland desktop without Qt's Wayland plug-in the desktop is there: the user
        // needs the package, not a desktop.
        dialogs.ShowMessage(
            WaylandPluginMissing()
                ? QStringLiteral("Die grafische Arbeitsoberfläche (Wayland) ist da, aber das "
                                 "Wayland-Plug-in von Qt fehlt: Installieren Sie das Paket "
                                 "qt6-wayland (sudo apt install qt6-wayland). Bis dahin "
                                 "erinnert Wiegenfestwacht nur mit gültigen Parametern, zum "
                                 "Beispiel: wiegenfestwacht /g /t")
                : QStringLiteral("Das Einstellungsfenster von Wiegenfestwacht braucht eine "
                                 "grafische Arbeitsoberfläche. Ohne sie erinnert das Programm "
                                 "nur mit gültigen Parametern, zum Beispiel: wiegenfestwacht "
                                 "/g /t"),
            MessageKind::Error);
        return 2;
    }
    if (options.CheckLists)
        return RunListCheckMode(options, QDate::currentDate(), dialogs);
    return RunReminderMode(options, QDate::currentDate(), dialogs, sound);
}

// --help and --version answer on standard output, as on any command line, also on a
// desktop: no window opens. A failed write (a full disk, a closed pipe) fails the run.
int PrintToStandardOutput(const QString &text) {
    const QByteArray bytes = text.toUtf8();
    const bool written =
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[]) {
    UseGermanLocale();
    const InfoRequest info = RequestedInfo(CommandLineArguments(argc, argv));
    if (info == InfoRequest::Version)
        return PrintToStandardOutput(kApplicationTitle + QStringLiteral(" " WFW_VERSION "\n"));
    // Without its own folder the program would not know whose list files it reads.
    if (ProgramDirectory().isEmpty()) {
        TerminalDialogs().ShowMessage(kProgramFolderMissingText, MessageKind::Error);
        return 2;
    }
    if (info == InfoRequest::Help)
        return PrintToStandardOutput(HelpText(DataDirectory()));
    // Without TZ the C library looks at /etc/localtime again for every local time (once per
    // contact and event); named, the zone is read once. It is the same zone.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    const bool display = HasGraphicalDisplay();
    // The daily timer's run ends at once, before anything is loaded, without a desktop or
    // on a day that was reminded already; also wrong parameters are then not reported.
    if (IsDailyRun(CommandLineArguments(argc, argv)) &&
        (!display || RemindedOn(ReminderDayFile(), QDate::currentDate())))
        return 0;
    if (!display)
        return RunInTerminal(argc, argv);
    QString reason;
    if (const auto windows = reinterpret_cast<WindowPartEntry>(
            OpenProgramPart(kWindowPartFile, kWindowPartEntry, reason)))
        return windows(argc, argv);
    // Without its windows the program still reminds, in the terminal.
    TerminalDialogs().ShowMessage(reason, MessageKind::Error);
    return RunInTerminal(argc, argv);
}
