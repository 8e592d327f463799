// SPDX-License-Identifier: GPL-3.0-or-later
// The command line and the test check boxes -> run options, and the German error report.
#include "common/FileSystem.h"
#include "platform/ScriptedDialogs.h"
#include "reminder/CommandLine.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace wfw;

namespace {

// A program folder with both list files, an ICS file, and a PIM store that answers.
struct FakeSystem {
    QSet<QString> files = {"/opt/wfw/Wiegenfestwacht.dat", "/opt/wfw/Termine.dat",
                           "/home/user/Kalender/Familie.ics", "/home/user/Kalender/Arbeit.ics"};
    bool outlook = true;
    int outlookProbes = 0;
    // The lambdas point to this object and read its fields when they are called, so the FakeSystem
    // must outlive the environment.
    ParseEnvironment environment() {
        return {"/opt/wfw/", [this](const QString &path) { return files.contains(path); },
                [this] {
                    ++outlookProbes;
                    return outlook;
                }};
    }
};

} // namespace

// ParseParameters returns true when the configuration should open, because of an error or for want
// of a source, and false when the options describe a run.
TEST(CommandLine, OptionsFromValidParameters) {
    ScriptedDialogs dialogs;
    FakeSystem system;
    RunOptions options;
    EXPECT_FALSE(
        ParseParameters({"/G", "/T", "/N", "/R0"}, system.environment(), options, dialogs));
    EXPECT_TRUE(options.UseBirthdayFile && options.UseAppointmentFile);
    EXPECT_FALSE(options.UseOutlook || options.UseIcs || options.SoundOn);
    EXPECT_EQ(options.RoundBirthdayInterval, 0);
    EXPECT_EQ(options.ProgramDir, "/opt/wfw/");

    // The long word counts as /o too. The counter runs from the start of the test, so a total of 2
    // also shows that the first parse, which had no /o, did not probe.
    EXPECT_FALSE(ParseParameters({"/OUTLOOK", "/o"}, system.environment(), options, dialogs));
    EXPECT_TRUE(options.UseOutlook);
    EXPECT_EQ(system.outlookProbes, 2) << "one probe for every /o";
    EXPECT_TRUE(options.SoundOn) << "every parse starts afresh";
    EXPECT_EQ(options.RoundBirthdayInterval, 3);
    EXPECT_TRUE(dialogs.messages.empty());
}

// /p is something to do by itself, so unlike /n alone it leads to a run. With /t beside it, just
// the named list is switched on.
TEST(CommandLine, CheckParameterAloneOrWithSourcesIsNoConfigurationMode) {
    ScriptedDialogs dialogs;
    FakeSystem system;
    RunOptions options;
    EXPECT_FALSE(ParseParameters({"/p"}, system.environment(), options, dialogs));
    EXPECT_TRUE(options.CheckLists);
    EXPECT_FALSE(ParseParameters({"/P", "/t"}, system.environment(), options, dialogs));
    EXPECT_TRUE(options.CheckLists && options.UseAppointmentFile && !options.UseBirthdayFile);
    EXPECT_TRUE(ParseParameters({"/n"}, system.environment(), options, dialogs));
    EXPECT_FALSE(options.CheckLists) << "every parse starts afresh";
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(CommandLine, RoundBirthdayIntervalFromOneCharacter) {
    ScriptedDialogs dialogs;
    FakeSystem system;
    RunOptions options;
    // The interval is the code of the one character after /r minus 48, the code of '0': "X" is 88
    // and gives 40, a missing character counts as 0 and gives -48. Further characters are dropped,
    // so /r12 gives 1. The first /r wins over a later one, and without any the value is 3.
    const std::pair<QStringList, int> cases[] = {
        {{"/g", "/r"}, -48},       {{"/g", "/r0"}, 0},  {{"/g", "/r12"}, 1},
        {{"/g", "/r2", "/r7"}, 2}, {{"/g", "/RX"}, 40}, {{"/g"}, 3},
    };
    for (const auto &[parameters, interval] : cases) {
        ParseParameters(parameters, system.environment(), options, dialogs);
        EXPECT_EQ(options.RoundBirthdayInterval, interval) << parameters.join(' ').toStdString();
    }
}

TEST(CommandLine, IcsFileKeepsItsCase) {
    ScriptedDialogs dialogs;
    FakeSystem system;
    RunOptions options;
    // The option letter may have either case, but the path must pass unchanged: FakeSystem
    // compares names exactly, so a lower-cased path would not be found.
    EXPECT_FALSE(ParseParameters({"/I+:/home/user/Kalender/Familie.ics"}, system.environment(),
                                 options, dialogs));
    EXPECT_EQ(options.IcsFileName, "/home/user/Kalender/Familie.ics");
    EXPECT_TRUE(options.UseIcs && options.IcsForBirthdays);
    // IcsForBirthdays is still true from the parse above, so both forms have to clear it; a minus
    // sign and no sign mean the same.
    for (const QString form : {"/i-:", "/i:"}) {
        ParseParameters({form + "/home/user/Kalender/Familie.ics"}, system.environment(), options,
                        dialogs);
        EXPECT_TRUE(options.UseIcs);
        EXPECT_FALSE(options.IcsForBirthdays) << form.toStdString();
    }
    // Both files exist in FakeSystem, so the second is not passed over for being missing. Name and
    // sign come together from the first /i, and the later plus sign has no effect.
    ParseParameters({"/i:/home/user/Kalender/Familie.ics", "/i+:/home/user/Kalender/Arbeit.ics"},
                    system.environment(), options, dialogs);
    EXPECT_EQ(options.IcsFileName, "/home/user/Kalender/Familie.ics") << "the first /i wins";
    EXPECT_FALSE(options.IcsForBirthdays);
    EXPECT_TRUE(dialogs.messages.empty());
}

// None of these parameters names a source. That is no error, so the result is true without a
// report.
TEST(CommandLine, NoSourceMeansConfigurationWithoutMessage) {
    ScriptedDialogs dialogs;
    FakeSystem system;
    RunOptions options;
    EXPECT_TRUE(ParseParameters({}, system.environment(), options, dialogs));
    EXPECT_TRUE(ParseParameters({"/n"}, system.environment(), options, dialogs));
    EXPECT_TRUE(ParseParameters({"/r5"}, system.environment(), options, dialogs));
    EXPECT_TRUE(ParseParameters({"/e"}, system.environment(), options, dialogs));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(CommandLine, DailyRunMarkIsAValidParameter) {
    ScriptedDialogs dialogs;
    FakeSystem system;
    RunOptions options;
    for (const QStringList &parameters :
         {QStringList{"/g", "/t", "/r3", "/e"}, QStringList{"/E", "/g", "/t", "/r3"}}) {
        EXPECT_FALSE(ParseParameters(parameters, system.environment(), options, dialogs));
        EXPECT_TRUE(options.UseBirthdayFile && options.UseAppointmentFile);
        EXPECT_EQ(options.RoundBirthdayInterval, 3);
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(CommandLine, ErrorBitsAndTheirReportLines) {
    struct Case {
        QStringList parameters;
        int bits;
        QStringList lines; // report lines after the heading and the empty line, in order
    };
    // Errors are collected as bits instead of stopping at the first, and each bit gives one line:
    // the two words without a slash in the last case share theirs. "/i+" has no file name, which
    // leaves two blanks in its line.
    const Case cases[] = {
        {{"g", "/x"},
         NoSlash | UnknownOption,
         {"Parameter müssen mit \"/\" beginnen!",
          "falscher Parameter, nur /o /g /t /n /r /i /e /p zulässig!"}},
        {{"/"}, UnknownOption, {"falscher Parameter, nur /o /g /t /n /r /i /e /p zulässig!"}},
        {{"/g", "/t", "/o"},
         BirthdayFileMissing | AppointmentFileMissing | OutlookMissing,
         {"Datei /leer/Wiegenfestwacht.dat nicht gefunden!",
          "Datei /leer/Termine.dat nicht gefunden!", "Outlook nicht oder unkorrekt installiert!"}},
        {{"/i+"}, IcsFileMissing, {"ICS-Datei  nicht gefunden!"}},
        {{"/i:/fehlt/Kalender.ics"},
         IcsFileMissing,
         {"ICS-Datei /fehlt/Kalender.ics nicht gefunden!"}},
        {{"x", "y", "/g"},
         NoSlash | BirthdayFileMissing,
         {"Parameter müssen mit \"/\" beginnen!",
          "Datei /leer/Wiegenfestwacht.dat nicht gefunden!"}},
    };
    for (const Case &c : cases) {
        ScriptedDialogs dialogs;
        RunOptions options;
        const ParseEnvironment empty{"/leer/", [](const QString &) { return false; },
                                     [] { return false; }};
        EXPECT_TRUE(ParseParameters(c.parameters, empty, options, dialogs));
        EXPECT_EQ(options.ParameterErrors, c.bits);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Error);
        // The split puts the heading at 0, an empty line at 1 and the errors from 2 on. With two
        // errors, index 4 must be empty and index 5 the rule of 54 underscores; this catches a
        // surplus error line, which mid() would cut off.
        const QStringList lines = dialogs.messages[0].text.split("\r\n");
        EXPECT_EQ(lines[0], "Fehler beim Programmaufruf:");
        EXPECT_EQ(lines.mid(2, c.lines.size()), c.lines) << c.parameters.join(' ').toStdString();
        EXPECT_EQ(lines[2 + c.lines.size()], "");
        EXPECT_EQ(lines[3 + c.lines.size()], QString(54, '_'));
    }
}

// A folder, a pipe, a socket or a device where a list file belongs was reported "nicht
// gefunden", and the user looked for a file that is there. Each kind is named, through a link
// too; a link that leads nowhere and a name that is truly missing are not found, and one that
// cannot be looked at says why.
TEST(CommandLine, ListFileThatIsNoFileIsNamedForWhatItIs) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + "/";
    const auto at = [&](const QString &name) { return folder + name; };
    ASSERT_EQ(::mkdir(PathBytes(at("ordner")).constData(), 0700), 0);
    ASSERT_EQ(::mkfifo(PathBytes(at("pipe")).constData(), 0600), 0);
    // bind() alone creates the socket's entry in the folder. No listen() is needed, as just the
    // kind of the entry matters here.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = PathBytes(at("socket"));
    // sun_path is a small fixed array and the temporary folder's path may be long, so the length
    // is checked before the memcpy. Strictly less leaves room for the closing zero byte that
    // address{} has already put there.
    ASSERT_LT(size_t(socketName.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketName.constData(), size_t(socketName.size()));
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    // A link to an existing device is used because an ordinary user may not create a device node.
    ASSERT_TRUE(QFile::link("/dev/null", at("geraet")));
    ASSERT_TRUE(QFile::link(at("fehlt"), at("insleere")));
    // Made the list file, it leads round in a circle.
    ASSERT_TRUE(QFile::link(at("kreis"), at("schleife")));
    // There is no circle yet: schleife leads to kreis and kreis to Termine.dat. Once schleife is
    // renamed to Termine.dat, the path runs from Termine.dat to kreis and back until the system
    // gives up.
    ASSERT_TRUE(QFile::link(at("Termine.dat"), at("kreis")));

    const struct {
        QString name; // made the list file
        QString line; // the report's line for it
    } cases[] = {
        {"ordner", at("Termine.dat") + " ist keine Datei, sondern ein Ordner!"},
        {"pipe", at("Termine.dat") + " ist keine Datei, sondern eine benannte Pipe (FIFO)!"},
        {"socket", at("Termine.dat") + " ist keine Datei, sondern ein Socket!"},
        {"geraet",
         at("Termine.dat") + " ist keine Datei, sondern eine Verknüpfung auf das Gerät /dev/null!"},
        {"insleere", "Datei " + at("Termine.dat") + " nicht gefunden: die Verknüpfung führt zu " +
                         at("fehlt") + ", das es nicht gibt!"},
        {"schleife", "Datei " + at("Termine.dat") +
                         " kann nicht geprüft werden: Zu viele symbolische Verknüpfungen im Pfad."},
        {"", "Datei " + at("Termine.dat") + " nicht gefunden!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Clears away what the case before left. This removes a pipe, a socket or a link itself,
        // but not a folder, which is why the folder case moves its own away. In the first round
        // there is nothing to remove.
        QFile::remove(at("Termine.dat"));
        if (!c.name.isEmpty()) {
            // rename() moves a link itself and not its target, so the link cases reach the list
            // file's name still as links.
            ASSERT_EQ(::rename(PathBytes(at(c.name)).constData(),
                               PathBytes(at("Termine.dat")).constData()),
                      0);
        }
        ScriptedDialogs dialogs;
        RunOptions options;
        // The system's own probes are needed here, as they have to tell the kinds of entry apart;
        // the program folder alone is redirected to the temporary one.
        ParseEnvironment environment = SystemEnvironment();
        environment.programDir = folder;
        EXPECT_TRUE(ParseParameters({"/t"}, environment, options, dialogs));
        // A wrong kind of entry sets the same bit as a missing file; the difference shows in the
        // report line.
        EXPECT_EQ(options.ParameterErrors, AppointmentFileMissing);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text.split("\r\n").at(2), c.line);
        // The birthday file and the calendar the same way, in the test run's report too.
        if (c.name == "ordner") {
            ::rename(PathBytes(at("Termine.dat")).constData(),
                     PathBytes(at("Wiegenfestwacht.dat")).constData());
            // The folder now bears the birthday file's name and the calendar is a link to it, so
            // one check meets it both directly and through a link. The move also frees Termine.dat
            // for the next case.
            ASSERT_TRUE(QFile::link(at("Wiegenfestwacht.dat"), at("Kalender.ics")));
            // CheckTestParameters does not store its ICS argument in the options, so the caller
            // has to put the name there.
            options.IcsFileName = at("Kalender.ics"); // the window's field
            EXPECT_FALSE(CheckTestParameters(false, true, false, true, false, true,
                                             at("Kalender.ics"), 3, environment, options, dialogs));
            ASSERT_EQ(dialogs.messages.size(), 2u);
            const QStringList lines = dialogs.messages[1].text.split("\r\n");
            EXPECT_EQ(lines.at(2),
                      at("Wiegenfestwacht.dat") + " ist keine Datei, sondern ein Ordner!");
            EXPECT_EQ(lines.at(3),
                      at("Kalender.ics") +
                          " ist keine Datei, sondern eine Verknüpfung auf den Ordner " +
                          at("Wiegenfestwacht.dat") + "!");
        }
    }
    ::close(listener);
}

TEST(CommandLine, FullReportWithUsageBlock) {
    RunOptions options;
    options.ProgramDir = "/opt/wfw/";
    const QString expected =
        "Fehler beim Programmaufruf:\r\n\r\n"
        "falscher Parameter, nur /o /g /t /n /r /i /e /p zulässig!\r\n\r\n" +
        QString(54, '_') +
        "\r\n\r\nEin richtiger Programmaufruf muss so aussehen:\r\n\r\n"
        "Wiegenfestwacht [/o] [/g] [/t] [/n] [/r#] [/i:icsdateiname] [/e] [/p]\r\n\r\n"
        "Dabei bedeuten:\r\n\r\n"
        "/o : Benutze Outlook-Daten\r\n"
        "/g : Benutze die Datei /opt/wfw/Wiegenfestwacht.dat\r\n"
        "/t : Benutze die Datei /opt/wfw/Termine.dat\r\n"
        "/n : Stummschaltung (no sound)\r\n"
        "/r0 : Keine lange Vorwarnung vor runden Geburtstagen\r\n"
        "/r# : Vorwarnung vor runden Geburtstagen ab 60 Tagen vorher aller # Tage.\r\n"
        "/i:icsdateiname : Benutze die Kalender-Datei im ICS-Format\r\n"
        "/e : Nur erinnern, wenn heute noch keine Erinnerung gezeigt wurde (tägliche "
        "Erinnerung)\r\n"
        "/p : Listen prüfen: nennt jeden Eintrag, der nie erinnert wird, statt zu erinnern "
        "(ohne /g /t /o /i beide Listen)\r\n\r\n"
        "Lesen Sie auch die Hilfe zum Programm!\r\n";
    // The second argument picks the report: true gives the one for a program start, with the rule
    // and the usage block, false the one for the test parameters, with another heading and neither
    // of these. The closing hint to the help stands in both.
    EXPECT_EQ(ParameterErrorText(UnknownOption, true, options), expected);
    EXPECT_EQ(
        ParameterErrorText(OutlookMissing, false, options),
        "Fehler bei den Testparametern:\r\n\r\nOutlook nicht oder unkorrekt installiert!\r\n\r\n"
        "Lesen Sie auch die Hilfe zum Programm!\r\n");
}

TEST(CommandLine, HelpIsTheReportsUsageBlockWithLineFeeds) {
    RunOptions options;
    options.ProgramDir = "/opt/wfw/";
    const QString help = HelpText("/opt/wfw/");
    EXPECT_TRUE(help.startsWith("Ein richtiger Programmaufruf muss so aussehen:\n\n"));
    EXPECT_FALSE(help.contains('\r'));
    // The help must hold no carriage return before this step, or the replacement would double it.
    // The result has to match the report to its very end, so a change made to one text but not the
    // other fails here.
    QString withCrLf = help;
    withCrLf.replace("\n", "\r\n");
    EXPECT_TRUE(ParameterErrorText(NoSlash, true, options).endsWith(withCrLf))
        << "--help shows exactly the usage block of the parameter error report";
}

TEST(CommandLine, HelpAndVersionAreFoundAmongOtherParameters) {
    const struct {
        QStringList arguments;
        InfoRequest expected;
    } cases[] = {
        {{}, InfoRequest::None},
        {{"/g", "/t"}, InfoRequest::None},
        {{"--help"}, InfoRequest::Help},
        {{"/g", "--help", "/x"}, InfoRequest::Help},
        {{"--version"}, InfoRequest::Version},
        {{"/t", "--version"}, InfoRequest::Version},
        {{"--version", "--help"}, InfoRequest::Help},
        {{"--HELP", "-h", "/help", "--versions"}, InfoRequest::None},
    };
    // The two words must match whole and in lower case, unlike the slash options. --help wins over
    // --version even when it comes later, and a wrong parameter beside it, such as /x, does not
    // hide it.
    for (const auto &c : cases)
        EXPECT_EQ(RequestedInfo(c.arguments), c.expected) << c.arguments.join(' ').toStdString();
}

// The flags stand for Outlook, birthdays, appointments, ICS, ICS for birthdays and sound, in this
// order. True means that the test run may start, the reverse of ParseParameters. With no source
// ticked the result is false, but without a message.
TEST(CommandLine, TestParametersFromCheckBoxes) {
    ScriptedDialogs dialogs;
    FakeSystem system;
    RunOptions options;
    options.IcsFileName = "/bleibt.ics";
    EXPECT_FALSE(CheckTestParameters(false, false, false, false, false, true, "", 3,
                                     system.environment(), options, dialogs))
        << "nothing ticked";
    EXPECT_TRUE(dialogs.messages.empty());

    EXPECT_TRUE(CheckTestParameters(true, true, false, true, true, false,
                                    "/home/user/Kalender/Familie.ics", 0, system.environment(),
                                    options, dialogs));
    EXPECT_TRUE(options.UseOutlook && options.UseBirthdayFile && options.UseIcs &&
                options.IcsForBirthdays);
    EXPECT_FALSE(options.UseAppointmentFile || options.SoundOn);
    EXPECT_EQ(options.RoundBirthdayInterval, 0);
    EXPECT_EQ(options.IcsFileName, "/bleibt.ics") << "the check only reads the ICS name";

    // Outlook stays ticked below while its probe now fails, so the same choice that passed before
    // must end in a report.
    system.outlook = false;
    EXPECT_FALSE(CheckTestParameters(true, true, false, false, false, true, "", 3,
                                     system.environment(), options, dialogs));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith("Fehler bei den Testparametern:"));
    EXPECT_FALSE(dialogs.messages[0].text.contains("Dabei bedeuten:"));
}
