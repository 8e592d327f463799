// SPDX-License-Identifier: GPL-3.0-or-later
// The program's parameters and the test run's check boxes -> the run options.
#include "reminder/CommandLine.h"

#include "common/FileSystem.h"
#include "common/TextHelpers.h"
#include "outlook/Outlook.h"
#include "platform/Dialogs.h"
#include "platform/ProgramInfo.h"
#include "sources/ListFiles.h"

namespace wfw {
namespace {

// Turns slash parameters or the test run's check boxes into a RunOptions and words the complaint
// when they don't fit. Both ways in, ParseParameters and CheckTestParameters, first call
// ResetSources, switch a source on only after the ParseEnvironment has confirmed it, and collect
// failures as bits in ParameterErrors. Once everything is read, non-zero bits go through
// ReportParameterErrors to ParameterErrorText, which asks the file system again through NoFileLine
// to say what stands in a file's place. The two results have opposite senses: true from the parser
// means configuration mode, true from the check boxes means ready to run.
bool AnySource(const RunOptions &options) {
    return options.UseOutlook || options.UseBirthdayFile || options.UseAppointmentFile ||
           options.UseIcs;
}

// Clears only the error bits and the source switches and sets the folder. Sound, interval,
// calendar name and CheckLists keep their values, so each caller sets those it needs itself.
// ProgramDir has to be set before any file check, since the list file names are appended to it
// directly, without a separator.
void ResetSources(RunOptions &options, const ParseEnvironment &environment) {
    options.ParameterErrors = 0;
    options.ProgramDir = environment.programDir;
    options.UseOutlook = false;
    options.UseBirthdayFile = false;
    options.UseAppointmentFile = false;
    options.UseIcs = false;
    options.IcsForBirthdays = false;
}

// The report line for a list or calendar file that could not be used: missing, or the name
// leads to something that is no file to read (a folder, a pipe, a socket, a device), so
// that the user does not look for a file that is there.
QString NoFileLine(const QString &label, const QString &path) {
    // Looks at the path afresh instead of relying on the earlier existence check, so the answer
    // can differ from the one that set the error bit.
    const FileKind found = KindOfFile(path);
    const bool link = !found.linkTarget.isEmpty();
    // German needs two cases here: what is the nominative for the plain sentence, thatOne the
    // accusative after "Verknüpfung auf". Only the kinds that leave the switch by break fill them;
    // the others return their own sentence.
    QString what;    // as the subject
    QString thatOne; // after "auf"
    switch (found.kind) {
    case FileKind::Folder:
        what = QStringLiteral("ein Ordner");
        thatOne = QStringLiteral("den Ordner");
        break;
    case FileKind::Pipe:
        what = QStringLiteral("eine benannte Pipe (FIFO)");
        thatOne = QStringLiteral("die benannte Pipe (FIFO)");
        break;
    case FileKind::Socket:
        what = QStringLiteral("ein Socket");
        thatOne = QStringLiteral("den Socket");
        break;
    case FileKind::Device:
        what = QStringLiteral("ein Gerät");
        thatOne = QStringLiteral("das Gerät");
        break;
    case FileKind::Other:
        return label + path + QStringLiteral(" ist keine gewöhnliche Datei!");
    case FileKind::Unreachable:
        return label + path + QStringLiteral(" kann nicht geprüft werden: ") +
               SysErrorText(found.error).trimmed();
    case FileKind::Missing:
        // A missing file with a link target is a dangling link, so the line names the target.
        // Without one it falls through to the plain "nicht gefunden".
        if (link)
            return label + path + QStringLiteral(" nicht gefunden: die Verknüpfung führt zu ") +
                   found.linkTarget + QStringLiteral(", das es nicht gibt!");
        [[fallthrough]];
    case FileKind::Regular: // there now, but not when it was looked for
        return label + path + QStringLiteral(" nicht gefunden!");
    }
    // Reached only for a folder, pipe, socket or device. These sentences begin with the path
    // itself, because a label such as "Datei " would contradict "ist keine Datei".
    if (link)
        return path + QStringLiteral(" ist keine Datei, sondern eine Verknüpfung auf ") + thatOne +
               QLatin1Char(' ') + found.linkTarget + QLatin1Char('!');
    return path + QStringLiteral(" ist keine Datei, sondern ") + what + QLatin1Char('!');
}

// Shared so that it closes both reports: as the last of the UsageLines on the command line, and by
// itself for the test run.
const QString kReadTheHelp = QStringLiteral("Lesen Sie auch die Hilfe zum Programm!");

} // namespace

ParseEnvironment SystemEnvironment() {
    // The two checks are handed over as functions, not results, so the address book is probed only
    // when a parameter or check box asks for it.
    return {DataDirectory(), [](const QString &path) { return IsRegularFile(path); },
            OutlookAvailable};
}

// Wrong parameters don't stop the loop; each sets its bit and the rest are still read, so one
// report covers them all. Only the letter after the slash selects the option, in either case, and
// for most options whatever follows it is ignored.
bool ParseParameters(const QStringList &parameters, const ParseEnvironment &environment,
                     RunOptions &options, Dialogs &dialogs) {
    ResetSources(options, environment);
    options.IcsFileName.clear();
    // The defaults hold when no parameter changes them: a pre-warning interval of 3, sound on, no
    // list check. They must be set before the loop, which only overwrites.
    options.RoundBirthdayInterval = 3;
    options.SoundOn = true;
    options.CheckLists = false;

    // From the last to the first, so that of a repeated /r or /i the first one wins.
    for (qsizetype i = parameters.size() - 1; i >= 0; --i) {
        const QString &parameter = parameters.at(i);
        const QString upper = UpperAscii(parameter);
        if (!upper.startsWith(QLatin1Char('/'))) {
            options.ParameterErrors |= NoSlash;
            continue;
        }
        // A lone "/" gives a null character, which matches no letter below and so ends as
        // UnknownOption instead of reading past the end.
        const QChar letter = upper.size() > 1 ? upper.at(1) : QChar();
        if (letter == QLatin1Char('G')) {
            if (environment.fileExists(options.ProgramDir + kBirthdayFileName))
                options.UseBirthdayFile = true;
            else
                options.ParameterErrors |= BirthdayFileMissing;
        } else if (letter == QLatin1Char('T')) {
            if (environment.fileExists(options.ProgramDir + kAppointmentFileName))
                options.UseAppointmentFile = true;
            else
                options.ParameterErrors |= AppointmentFileMissing;
        } else if (letter == QLatin1Char('O')) {
            if (environment.outlookAvailable())
                options.UseOutlook = true;
            else
                options.ParameterErrors |= OutlookMissing;
        } else if (letter == QLatin1Char('N')) {
            options.SoundOn = false;
        } else if (letter == QLatin1Char('P')) {
            options.CheckLists = true;
        } else if (letter == QLatin1Char('E')) {
            // The daily run's mark: the entry point reads it (ReminderDay.h).
        } else if (letter == QLatin1Char('R')) {
            // Reads the one character after the letter as a digit: "/r7" gives '7' - '0' = 7, and
            // "/r0" gives 0, which the usage text describes as no long pre-warning.
            options.RoundBirthdayInterval = (upper.size() > 2 ? upper.at(2).unicode() : 0) - '0';
        } else if (letter == QLatin1Char('I')) {
            // The file name keeps its case: a Linux file system tells the cases apart.
            const qsizetype colon = parameter.indexOf(QLatin1Char(':'));
            // Cuts at the first colon only, so later colons stay in the name: in
            // "/i+:/tmp/a:b.ics" the colon is at 3 and the name is "/tmp/a:b.ics".
            options.IcsFileName = colon < 0 ? QString() : parameter.mid(colon + 1);
            if (environment.fileExists(options.IcsFileName)) {
                options.UseIcs = true;
                // The plus has to follow the letter directly: "/i+:name" takes birthdays from the
                // calendar too, "/i:name" does not.
                options.IcsForBirthdays = upper.size() > 2 && upper.at(2) == QLatin1Char('+');
            } else {
                options.ParameterErrors |= IcsFileMissing;
            }
        } else {
            options.ParameterErrors |= UnknownOption;
        }
    }
    if (options.ParameterErrors != 0)
        ReportParameterErrors(options.ParameterErrors, true, options, dialogs);
    // Without an error, configuration mode still follows when there is nothing to do: "/n" alone
    // gives true, while "/p" alone gives false, because a list check needs no source named.
    return options.ParameterErrors != 0 || (!AnySource(options) && !options.CheckLists);
}

QStringList CommandLineArguments(int argc, char *argv[]) {
    // Starts at 1 to leave out the program name.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << PathFromBytes(argv[i]);
    return arguments;
}

bool ParseCommandLine(const QStringList &arguments, RunOptions &options, Dialogs &dialogs) {
    return ParseParameters(arguments, SystemEnvironment(), options, dialogs);
}

// Checks only the sources whose box is ticked, so a missing file behind an empty box is no error.
// CheckLists and IcsFileName in options stay as the caller left them.
bool CheckTestParameters(bool useOutlook, bool useBirthdayFile, bool useAppointmentFile,
                         bool useIcs, bool icsForBirthdays, bool soundOn,
                         const QString &icsFileName, int roundBirthdayInterval,
                         const ParseEnvironment &environment, RunOptions &options,
                         Dialogs &dialogs) {
    ResetSources(options, environment);
    if (useOutlook) {
        if (environment.outlookAvailable())
            options.UseOutlook = true;
        else
            options.ParameterErrors |= OutlookMissing;
    }
    if (useBirthdayFile) {
        if (environment.fileExists(options.ProgramDir + kBirthdayFileName))
            options.UseBirthdayFile = true;
        else
            options.ParameterErrors |= BirthdayFileMissing;
    }
    if (useAppointmentFile) {
        if (environment.fileExists(options.ProgramDir + kAppointmentFileName))
            options.UseAppointmentFile = true;
        else
            options.ParameterErrors |= AppointmentFileMissing;
    }
    // Taken over even when a source fails, since neither value can cause an error here.
    options.SoundOn = soundOn;
    options.RoundBirthdayInterval = roundBirthdayInterval;
    if (useIcs) {
        if (environment.fileExists(icsFileName)) {
            options.UseIcs = true;
            options.IcsForBirthdays = icsForBirthdays;
        } else {
            options.ParameterErrors |= IcsFileMissing;
        }
    }
    if (options.ParameterErrors != 0)
        ReportParameterErrors(options.ParameterErrors, false, options, dialogs);
    return options.ParameterErrors == 0 && AnySource(options);
}

// The list file names are spelled out in these lines, apart from the constants used for the
// checks, so renaming a list file means changing both. dataDir needs its trailing separator here
// as well.
QStringList UsageLines(const QString &dataDir) {
    return {
        QStringLiteral("Ein richtiger Programmaufruf muss so aussehen:"),
        QString(),
        QStringLiteral("Wiegenfestwacht [/o] [/g] [/t] [/n] [/r#] [/i:icsdateiname] [/e] [/p]"),
        QString(),
        QStringLiteral("Dabei bedeuten:"),
        QString(),
        QStringLiteral("/o : Benutze Outlook-Daten"),
        QStringLiteral("/g : Benutze die Datei ") + dataDir + QStringLiteral("Wiegenfestwacht.dat"),
        QStringLiteral("/t : Benutze die Datei ") + dataDir + QStringLiteral("Termine.dat"),
        QStringLiteral("/n : Stummschaltung (no sound)"),
        QStringLiteral("/r0 : Keine lange Vorwarnung vor runden Geburtstagen"),
        QStringLiteral("/r# : Vorwarnung vor runden Geburtstagen ab 60 Tagen vorher aller # Tage."),
        QStringLiteral("/i:icsdateiname : Benutze die Kalender-Datei im ICS-Format"),
        QStringLiteral("/e : Nur erinnern, wenn heute noch keine Erinnerung "
                       "gezeigt wurde (tägliche Erinnerung)"),
        QStringLiteral("/p : Listen prüfen: nennt jeden Eintrag, der nie erinnert "
                       "wird, statt zu erinnern (ohne /g /t /o /i beide Listen)"),
        QString(),
        kReadTheHelp};
}

QString HelpText(const QString &dataDir) {
    QString text;
    for (const QString &line : UsageLines(dataDir))
        text += line + QLatin1Char('\n');
    return text;
}

// Compares whole arguments and their case. ParseParameters would count "--help" as NoSlash, so
// this question has to be asked before parsing.
InfoRequest RequestedInfo(const QStringList &arguments) {
    if (arguments.contains(QStringLiteral("--help")))
        return InfoRequest::Help;
    if (arguments.contains(QStringLiteral("--version")))
        return InfoRequest::Version;
    return InfoRequest::None;
}

// Each set bit adds its own line in a fixed order, whatever the order of the parameters: errors =
// 5 is NoSlash (1) plus BirthdayFileMissing (4) and gives two lines. ProgramDir must already be
// filled in options, as the file lines and the usage block are built from it.
QString ParameterErrorText(int errors, bool forCommandLine, const RunOptions &options) {
    const QString &dir = options.ProgramDir;
    QStringList lines;
    lines << (forCommandLine ? QStringLiteral("Fehler beim Programmaufruf:")
                             : QStringLiteral("Fehler bei den Testparametern:"))
          << QString();
    if (errors & NoSlash)
        lines << QStringLiteral("Parameter müssen mit \"/\" beginnen!");
    if (errors & UnknownOption)
        lines << QStringLiteral("falscher Parameter, nur /o /g /t /n /r /i /e /p zulässig!");
    if (errors & BirthdayFileMissing)
        lines << NoFileLine(QStringLiteral("Datei "), dir + kBirthdayFileName);
    if (errors & AppointmentFileMissing)
        lines << NoFileLine(QStringLiteral("Datei "), dir + kAppointmentFileName);
    if (errors & OutlookMissing)
        lines << QStringLiteral("Outlook nicht oder unkorrekt installiert!");
    if (errors & IcsFileMissing)
        lines << NoFileLine(QStringLiteral("ICS-Datei "), options.IcsFileName);
    lines << QString();
    if (forCommandLine)
        lines << QString(54, QLatin1Char('_')) << QString() << UsageLines(dir);
    else
        lines << kReadTheHelp;
    QString text;
    // Ends each line with a carriage return and line feed for the message box, unlike HelpText
    // with its bare line feeds.
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

void ReportParameterErrors(int errors, bool forCommandLine, const RunOptions &options,
                           Dialogs &dialogs) {
    dialogs.ShowMessage(ParameterErrorText(errors, forCommandLine, options), MessageKind::Error);
}

} // namespace wfw
