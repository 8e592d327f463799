// SPDX-License-Identifier: GPL-3.0-or-later
// The daily timer's units: systemd's quoting of the command and its reading, what
// systemd-analyze says of the written units, the command run as systemd would run it, and
// the calls of systemctl.
#include "awkward_names.h"
#include "common/FileSystem.h"
#include "platform/SystemdUnits.h"
#include "systemctl_standin.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace wfw {
namespace {

// A name with a byte that is no UTF-8 (a Latin-1 "ä"), as the file system gives it.
const QString kLatin1Name = PathFromBytes("Kalender\xE4");

// The assertion leaves only this helper, not the calling test, but it keeps the comparisons below
// from reading an empty optional.
void ExpectSameCommand(const std::optional<DailyCommand> &read, const DailyCommand &written) {
    ASSERT_TRUE(read.has_value()) << written.programFile.toStdString();
    EXPECT_EQ(read->programFile, written.programFile);
    EXPECT_EQ(read->workingFolder, written.workingFolder);
    EXPECT_EQ(read->parameters, written.parameters);
}

// The value of a unit's key, as written.
QString UnitLine(const QString &text, const QString &key) {
    // The "=" belongs to the comparison, so that a key does not match a longer one that begins
    // with it. The first matching line wins, whatever section it is in.
    for (const QString &line : text.split('\n'))
        if (line.startsWith(key + "="))
            return line.mid(key.size() + 1);
    // A null string compares equal to "", so callers cannot tell a missing key from one with an
    // empty value.
    return {};
}

// Quotes may open in the middle of a word, so "a"'b'c is the one word abc. Escapes work inside and
// outside quotes: \x41 is A in hexadecimal and \102 is B in octal. "%%" becomes "%" and, in
// arguments, "$$" becomes "$", while a "$" before the closing quote stands for itself.
TEST(SystemdUnits, ExecStartReadingFollowsSystemd) {
    const struct {
        QString value;
        QStringList words;
    } cases[] = {
        {R"(/usr/bin/p plain 'single quoted' "double quoted")",
         {"/usr/bin/p", "plain", "single quoted", "double quoted"}},
        {R"(/p "a\"b" 'c\'d' e\sf "g\\h")", {"/p", "a\"b", "c'd", "e f", "g\\h"}},
        {R"(/p "100%%" "$$HOME" "$" "a$")", {"/p", "100%", "$HOME", "$", "a$"}},
        {R"(/p \x41\102\u00e4\U0001F600 "x\ty\nz")",
         {"/p", QString::fromUtf8("ABä\xF0\x9F\x98\x80"), "x\ty\nz"}},
        {R"("/p q/prog" "a"'b'c "")", {"/p q/prog", "abc", ""}},
        // The program's own name knows no variables: "$$" stays as it is.
        {R"(/p/100%%$$x arg)", {"/p/100%$$x", "arg"}},
        {"  /p\t a  ", {"/p", "a"}},
        {R"(/p "\xe4")", {"/p", PathFromBytes("\xE4")}},
    };
    // The list starts empty for each case, so the comparison covers exactly the words of this
    // value.
    for (const auto &c : cases) {
        QStringList words;
        EXPECT_TRUE(ReadExecStart(c.value, words)) << c.value.toStdString();
        EXPECT_EQ(words, c.words) << c.value.toStdString();
    }
    // What the daily service never holds, or systemd would refuse.
    const QStringList refused{R"(/p "open)",
                              R"(/p $HOME)",
                              R"(/p ${HOME})",
                              R"(/p ;)",
                              R"(/p \;)",
                              R"(/p %h)",
                              R"(/p "\q")",
                              R"(/p \x00)",
                              R"("/a'b/p")",
                              R"("/a\\b/p")",
                              "-/p",
                              "p",
                              ""};
    // Among these are an open quote, variables, a bare or escaped semicolon, the specifier %h, an
    // unknown escape, a NUL, a quote or backslash in the program's name, a prefix before the path,
    // a relative path and an empty value.
    for (const QString &value : refused) {
        QStringList words;
        EXPECT_FALSE(ReadExecStart(value, words)) << value.toStdString();
    }
}

// Writes each word with QuoteExecStartWord and reads it back with ReadExecStart, so the two must
// stay in step: a new escape in one needs its counterpart in the other.
TEST(SystemdUnits, QuotedWordsReadBackAsWritten) {
    QStringList words = kAwkwardIcsNames;
    words << ""
          << "tab\there"
          << "zeile\nzwei\r"
          << "$$ und %%"
          << "\\x41" << kLatin1Name << ";"
          << "a\x01z" << QString::fromUtf8("ä€\xF0\x9F\x98\x80");
    for (const QString &word : words) {
        QStringList read;
        // The word follows a fixed program because the first word of a command is read by other
        // rules than its arguments.
        ASSERT_TRUE(ReadExecStart("/bin/x " + QuoteExecStartWord(word, false), read))
            << word.toStdString();
        EXPECT_EQ(read, (QStringList{"/bin/x", word}));
    }
    const QString program = "/home/anna/100% $HOME ä/wiegenfestwacht";
    // With true the word is quoted as the program's name: "%" is doubled but "$" is not, since
    // "$$" would be read back there as two characters.
    EXPECT_EQ(QuoteExecStartWord(program, true), "\"/home/anna/100%% $HOME ä/wiegenfestwacht\"");
    QStringList read;
    ASSERT_TRUE(ReadExecStart(QuoteExecStartWord(program, true), read));
    EXPECT_EQ(read, QStringList{program});
}

TEST(SystemdUnits, ServiceStartsTheProgramInItsFolderInTheSession) {
    const DailyCommand plain{"/home/anna/Wiegen fest 100%/wiegenfestwacht",
                             "/home/anna/Wiegen fest 100%/",
                             {"/g", "/t", "/r3", "/i-:/home/anna/$HOME \"x\".ics", "/e"}};
    const QString text = DailyServiceText(plain);
    // WorkingDirectory is written without quotes even though it has spaces; only the percent sign
    // is doubled.
    EXPECT_EQ(UnitLine(text, "WorkingDirectory"), "/home/anna/Wiegen fest 100%%/");
    EXPECT_EQ(UnitLine(text, "ExecStart"),
              R"("/home/anna/Wiegen fest 100%%/wiegenfestwacht" "/g" "/t" "/r3" )"
              R"("/i-:/home/anna/$$HOME \"x\".ics" "/e")");
    EXPECT_EQ(UnitLine(text, "PartOf"), "graphical-session.target");
    EXPECT_TRUE(UnitLine(text, "After").startsWith("graphical-session.target"));
    ExpectSameCommand(ReadDailyServiceText(text), plain);

    // Names systemd takes for no program and folders it cannot take: through the shell.
    for (const QString &folder :
         {QString("/home/anna/Anna \"Nanni\" O'Neil/"), QString("/home/anna/C:\\Programme\\/"),
          QString("/home/anna/zeile\nzwei/"), "/home/anna/" + kLatin1Name + "/"}) {
        // The quote, the backslash, the line break and the byte that is no UTF-8 each force the
        // form that starts through /bin/sh.
        const DailyCommand awkward{folder + "wiegenfestwacht", folder, {"/g", "/e"}};
        const QString shellText = DailyServiceText(awkward);
        EXPECT_TRUE(UnitLine(shellText, "ExecStart").startsWith("\"/bin/sh\" \"-c\" "))
            << shellText.toStdString();
        // The shell form has no WorkingDirectory line, so the folder must be held in the command
        // itself. The reader still has to recover the original program, folder and parameters from
        // it.
        EXPECT_EQ(UnitLine(shellText, "WorkingDirectory"), "");
        ExpectSameCommand(ReadDailyServiceText(shellText), awkward);
    }
    // A service with a command that cannot be read as a daily command gives an empty optional
    // rather than a partly filled one.
    EXPECT_FALSE(ReadDailyServiceText("[Service]\nExecStart=/usr/bin/other $HOME\n"));
}

TEST(SystemdUnits, TimerFiresEveryMorningAndAfterAMissedOne) {
    const QString text = DailyTimerText();
    // Ties the unit to DailyTimerCalendar, so that the expression handed to systemd-analyze below
    // is the one the timer really uses.
    EXPECT_EQ(UnitLine(text, "OnCalendar"), DailyTimerCalendar());
    EXPECT_EQ(UnitLine(text, "Persistent"), "true");
    EXPECT_EQ(UnitLine(text, "WantedBy"), "timers.target");
    QProcess analyze;
    analyze.start("systemd-analyze", {"calendar", DailyTimerCalendar()});
    ASSERT_TRUE(analyze.waitForFinished());
    const QString out = QString::fromUtf8(analyze.readAllStandardOutput());
    EXPECT_EQ(analyze.exitCode(), 0) << analyze.readAllStandardError().toStdString();
    // The normalized form is how systemd itself understood the expression: any date, at seven in
    // the morning.
    EXPECT_TRUE(out.contains("Normalized form: *-*-* 07:00:00")) << out.toStdString();
}

// Writes the units of the command into a configuration folder of its own and asks
// systemd-analyze verify --user about them; its output, empty when all is well.
struct Verdict {
    // Stays -1 when systemd-analyze does not finish, so that a timeout cannot pass for the success
    // code 0.
    int exitCode = -1;
    QString output;
};
Verdict VerifyUnits(const QString &base, const DailyCommand &command) {
    const QString units = base + "/config/systemd/user";
    QDir().mkpath(units);
    QDir().mkpath(base + "/runtime");
    // The XDG rules want the runtime folder to be accessible to its owner alone.
    QFile::setPermissions(base + "/runtime",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    WriteFileAtomic(units + "/" + kDailyServiceName, DailyServiceText(command).toUtf8());
    WriteFileAtomic(units + "/" + kDailyTimerName, DailyTimerText().toUtf8());
    QProcess analyze;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both variables lead into base, so the check uses these units and not the configuration of
    // the user who runs the tests.
    environment.insert("XDG_CONFIG_HOME", base + "/config");
    environment.insert("XDG_RUNTIME_DIR", base + "/runtime");
    analyze.setProcessEnvironment(environment);
    // Errors and warnings land in the same output, which lets the caller demand that it be empty.
    analyze.setProcessChannelMode(QProcess::MergedChannels);
    analyze.start("systemd-analyze", {"--user", "verify", units + "/" + kDailyTimerName,
                                      units + "/" + kDailyServiceName});
    if (!analyze.waitForFinished())
        return {};
    return {analyze.exitCode(), QString::fromUtf8(analyze.readAll())};
}

// A stand-in program that writes its working folder and its arguments, NUL-separated.
void WriteRecordingProgram(const QString &file) {
    // NUL is the one separator that no argument can contain; a line break would split the name
    // "zeile\nzwei". pwd -P gives the folder with its links resolved, and "$@" leaves out the
    // program's own name.
    WriteFileAtomic(file, "#!/bin/sh\nprintf '%s\\0' \"$(pwd -P)\" \"$@\" > \"$WFW_RECORD\"\n");
    ASSERT_EQ(::chmod(PathBytes(file).constData(), 0700), 0);
}

// Runs the service's command as systemd would: ExecStart= read by systemd's rules, in
// WorkingDirectory= (the home folder without one), each word as the bytes it stands for.
// The working folder and arguments the program saw.
QStringList RunAsSystemdWould(const QString &serviceText, const QString &record) {
    // Unreadable commands and failed runs come back as a one-word list in angle brackets, so that
    // the caller's comparison fails and shows the reason.
    QStringList words;
    if (!ReadExecStart(UnitLine(serviceText, "ExecStart"), words))
        return {"<unreadable ExecStart>"};
    // Undoes the one escape that DailyServiceText puts into the folder. Starting in the home
    // folder when the key is missing shows whether the shell form changes to the right folder by
    // itself.
    const QString folder = UnitLine(serviceText, "WorkingDirectory").replace("%%", "%");
    const QByteArray folderBytes = PathBytes(folder.isEmpty() ? QDir::homePath() : folder);
    // Owns the bytes that argv points into. It is filled completely before the pointers are taken
    // and must live until execv.
    std::vector<QByteArray> bytes;
    for (const QString &word : words)
        bytes.push_back(PathBytes(word));
    std::vector<char *> argv;
    for (QByteArray &word : bytes)
        argv.push_back(word.data());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    const QByteArray recordBytes = PathBytes(record);
    const pid_t child = ::fork();
    // The child either becomes the program or leaves with 127. _exit ends it without running the
    // test program's own exit handlers and without flushing its copied buffers a second time.
    if (child == 0) {
        if (::chdir(folderBytes.constData()) == 0 &&
            ::setenv("WFW_RECORD", recordBytes.constData(), 1) == 0)
            ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    // Fails on a fork or wait that went wrong, on a death by signal and on any exit code but 0,
    // which includes the child's 127.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return {"<the command failed>"};
    // The script ends each entry with a NUL, so two entries split into three parts, the last of
    // them empty.
    QStringList seen;
    for (const QByteArray &part : ReadFileBytes(record).split('\0'))
        seen << PathFromBytes(part);
    seen.removeLast(); // after the last NUL
    return seen;
}

// For each awkward folder name the written units must pass systemd-analyze without a word, and the
// command read from them must start the program in that folder with unchanged parameters.
TEST(SystemdUnits, SystemdAcceptsTheUnitsAndRunsTheProgramWithItsParameters) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int number = 0;
    for (const QString &name :
         {QString("Wiegen fest"), QString("100% $HOME ${USER} sicher"),
          QString("Anna \"Nanni\" O'Neil"), QString("C:\\Programme\\"),
          QString("Jürgen – Großmann"), QString("zeile\nzwei"), kLatin1Name}) {
        // Each name gets a numbered folder of its own, so units and records of one round cannot be
        // taken for those of another.
        const QString base = dir.filePath(QString::number(++number));
        const QString folder = base + "/" + name + "/";
        ASSERT_TRUE(QDir().mkpath(base));
        // Made with mkdir from the raw bytes, because one of the names is no valid UTF-8.
        ASSERT_EQ(::mkdir(PathBytes(base + "/" + name).constData(), 0755), 0) << name.toStdString();
        // Must come before VerifyUnits, since systemd-analyze complains about a program that does
        // not exist.
        WriteRecordingProgram(folder + "wiegenfestwacht");
        const QString calendar = "/i-:" + folder + "Anna \"Nanni\" $HOME 100%.ics";
        const DailyCommand command{folder + "wiegenfestwacht", folder, {"/g", calendar, "/e"}};

        const Verdict verdict = VerifyUnits(base, command);
        EXPECT_EQ(verdict.exitCode, 0)
            << name.toStdString() << ": " << verdict.output.toStdString();
        EXPECT_EQ(verdict.output, "") << name.toStdString();

        const QString record = base + "/record";
        // Only the base is resolved, to match pwd -P where the temporary folder is reached through
        // a link; the name is a real folder and is appended as it is.
        const QString canonical = QFileInfo(base).canonicalFilePath() + "/" + name;
        EXPECT_EQ(RunAsSystemdWould(DailyServiceText(command), record),
                  (QStringList{canonical, "/g", calendar, "/e"}))
            << name.toStdString();
    }
    // The check can fail: a program that is not there.
    const Verdict missing =
        VerifyUnits(dir.filePath("fehlt"), {"/nirgends/wiegenfestwacht", "/nirgends/", {"/g"}});
    // Shows that the empty outputs above mean something: the same check reports a missing program
    // by its path.
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_TRUE(missing.output.contains("/nirgends/wiegenfestwacht"))
        << missing.output.toStdString();
}

// Points XDG_CONFIG_HOME at a fresh folder for each test, so unit files are written and removed
// there and not in the user's own configuration.
class DailyTimerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    }
    // The place where systemd records that timers.target wants the timer, which is what
    // WantedBy=timers.target in the unit leads to on "enable".
    QString WantsLink() const {
        return dir.filePath("config/systemd/user/timers.target.wants/") + kDailyTimerName;
    }
    QTemporaryDir dir;
    const DailyCommand command{"/opt/wfw/wiegenfestwacht", "/opt/wfw/", {"/g", "/r3", "/e"}};
};

TEST_F(DailyTimerTest, InstalledEnabledAndRemovedThroughSystemctl) {
    SystemctlStandIn systemctl;
    EXPECT_TRUE(HasUserManager());
    EXPECT_EQ(DailyTimerFile(), dir.filePath("config/systemd/user/wiegenfestwacht.timer"));
    EXPECT_EQ(InstallDailyTimer(command), "");
    EXPECT_TRUE(DailyTimerExists());
    ExpectSameCommand(ReadDailyService(), command);
    // The order counts: the manager has to reload its units before it can enable the timer just
    // written.
    EXPECT_EQ(systemctl.Calls(), (QStringList{"--user show-environment", "--user daemon-reload",
                                              "--user enable --now wiegenfestwacht.timer"}));

    // The link that a real "enable" makes.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(WantsLink()).path()));
    ASSERT_TRUE(QFile::link(DailyTimerFile(), WantsLink()));
    // Forgets the calls of the installation, so the next comparison sees the removal alone.
    systemctl.ForgetCalls();
    EXPECT_EQ(RemoveDailyTimer(), "");
    // Here the order is reversed: the timer is disabled and stopped first, and the reload lets the
    // manager notice that the files are gone.
    EXPECT_EQ(systemctl.Calls(),
              (QStringList{"--user disable --now wiegenfestwacht.timer", "--user daemon-reload"}));
    // exists() follows links and is false for one whose target is gone, so isSymLink() is needed
    // to notice a dangling link.
    for (const QString &file : {DailyTimerFile(), DailyServiceFile(), WantsLink()})
        EXPECT_FALSE(QFileInfo(file).exists() || QFileInfo(file).isSymLink()) << file.toStdString();

    systemctl.ForgetCalls();
    EXPECT_EQ(RemoveDailyTimer(), "");
    EXPECT_EQ(systemctl.Calls(), QStringList{}) << "nothing to remove, nothing asked";
}

TEST_F(DailyTimerTest, TimerThatCannotBeEnabledIsNotLeftBehind) {
    // Lets the "enable" call fail. The files are already written by then, so the installation has
    // to take both back and return systemctl's reason.
    SystemctlStandIn systemctl({"enable"});
    const QString reason = InstallDailyTimer(command);
    EXPECT_TRUE(reason.contains("Failed to connect to bus")) << reason.toStdString();
    EXPECT_FALSE(DailyTimerExists());
    EXPECT_FALSE(QFile::exists(DailyServiceFile()));

    // A folder that cannot be made: a German reason, nothing asked.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("blockiert")));
    // A plain file takes the name of the folder "systemd", so the path below it cannot be created.
    WriteBytes(dir.filePath("blockiert/systemd"), "keine Ordner hier");
    qputenv("XDG_CONFIG_HOME", dir.filePath("blockiert").toUtf8());
    systemctl.ForgetCalls();
    EXPECT_TRUE(InstallDailyTimer(command).startsWith("Der Ordner "));
    EXPECT_EQ(systemctl.Calls(), QStringList{});
}

TEST_F(DailyTimerTest, UserManagerIsWhatSystemctlFinds) {
    {
        // Every call fails here, as when systemctl is installed but finds no manager to talk to.
        SystemctlStandIn withoutManager({"*"});
        EXPECT_FALSE(HasUserManager());
    }
    QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    // With an empty folder as the whole PATH no systemctl can be found, which must give its own
    // message instead of systemctl's.
    qputenv("PATH", empty.path().toUtf8());
    EXPECT_FALSE(HasUserManager()) << "no systemctl at all";
    EXPECT_EQ(RunUserSystemctl({"daemon-reload"}).errorText, "systemctl ist nicht installiert.");
    // Put back, because tests that follow in the same process look up their programs through PATH.
    qputenv("PATH", path);
}

} // namespace
} // namespace wfw
