// SPDX-License-Identifier: GPL-3.0-or-later
// The autostart entry and the desktop launcher: parameters from the option boxes and back,
// finding, switching off, deleting and failing to write the entries.
#include "common/TextFile.h"
#include "full_disk.h"
#include "platform/DesktopEntry.h"
#include "platform/ScriptedDialogs.h"
#include "reminder/CommandLine.h"
#include "ui/AutostartLogic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wfw {
namespace {

// Follows the autostart options in both directions: AutostartParameters turns the ticked boxes
// into parameters, CreateAutostartEntry writes them into a desktop entry, and FindAutostartEntry
// or ReadAutostartParameters turns them back into what the window shows. The fixture points HOME
// and two XDG folders into a temporary folder before each test, so the entries of the account that
// runs the tests stay out of it. IsFile is handed to the logic as its look at the disk, which is
// why tests make real files wherever a path must count as present. The last tests cover source
// files that are missing and the desktop launcher.
bool IsFile(const QString &path) {
    return QFileInfo(path).isFile();
}

// Takes the raw bytes, not the decoded text, so that comparisons of entries and icons are exact.
QByteArray ReadAll(const QString &path) {
    return ReadTextFile(path).rawBytes;
}

// The window's defaults: Outlook, both lists, round birthdays every 3 days, sound on.
AutostartOptions Defaults() {
    AutostartOptions options;
    // Sound and ICS options keep the struct's initial values; the expected " /o /g /t /r3" has
    // neither /n nor /i.
    options.useOutlook = options.useBirthdayFile = options.useAppointmentFile = true;
    options.roundBirthdays = true;
    options.roundBirthdayCounter = 3;
    return options;
}

// A home, a configuration and a data folder of the test's own.
class AutostartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An unset variable is kept as nullopt, apart from one set to an empty text, so that
        // TearDown can restore either state.
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            saved_.emplace_back(name, qEnvironmentVariableIsSet(name)
                                          ? std::optional<QByteArray>(qgetenv(name))
                                          : std::nullopt);
        qputenv("HOME", QFile::encodeName(home.path()));
        // The configuration and data folders are only named here, not made: the test of a new
        // account relies on their absence.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("daten")));
    }
    void TearDown() override {
        for (const auto &[name, value] : saved_) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }
    QString config() const { return home.filePath("konfig"); }
    QString entry() const { return config() + "/autostart/Wiegenfestwacht.desktop"; }
    // Makes an empty file, since only its existence and name matter here. Its folder must be there
    // already, so tests with nested names call mkpath first.
    QString Ics(const QString &name) const {
        const QString path = home.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        return path;
    }

    QTemporaryDir home;
    // Nothing here starts this path; it is only compared with what the entries hold. The folder
    // below ends in a slash.
    const QString program = "/opt/Wiegenfestwacht/wiegenfestwacht";
    const QString programDir = "/opt/Wiegenfestwacht/";

  private:
    // Holding bare pointers is enough for the names, as they are string literals that outlive the
    // fixture.
    std::vector<std::pair<const char *, std::optional<QByteArray>>> saved_;
};

// The expected texts fix the order of the parameters, the blank before each one and the quotes
// around the ICS file name.
TEST_F(AutostartTest, ParametersFollowTheTickedBoxes) {
    const QString ics = Ics("Kalender.ICS");
    const struct {
        const char *what;
        AutostartOptions options;
        const char *text;
    } cases[] = {
        {"defaults", Defaults(), " /o /g /t /r3"},
        {"sound off, no round birthdays",
         [] {
             AutostartOptions o = Defaults();
             o.soundOff = true;
             // Unticked round birthdays are written as /r0, though the counter still holds 3.
             // Leaving /r out would mean something else to the reader, which then leaves the
             // controls as they are.
             o.roundBirthdays = false;
             return o;
         }(),
         " /o /g /t /n /r0"},
        {"birthday list alone",
         [] {
             AutostartOptions o;
             o.useBirthdayFile = o.roundBirthdays = true;
             o.roundBirthdayCounter = 5;
             return o;
         }(),
         " /g /r5"},
        {"ICS not for birthdays",
         [&] {
             AutostartOptions o = Defaults();
             // The sign carries the second ICS box: "/i-" when the file is not for birthdays,
             // "/i+" when it is.
             o.useIcs = o.icsNotForBirthdays = true;
             o.icsFileName = ics;
             return o;
         }(),
         " /o /g /t /r3 /i-:\"{ics}\""},
        {"ICS for birthdays",
         [&] {
             AutostartOptions o;
             o.useIcs = true;
             o.icsFileName = ics;
             return o;
         }(),
         " /r0 /i+:\"{ics}\""},
        {"ICS file missing",
         [&] {
             AutostartOptions o;
             o.useIcs = true;
             // The box is ticked but the file does not exist, so the whole /i parameter is left
             // out and only /r0 remains.
             o.icsFileName = home.filePath("fehlt.ics");
             return o;
         }(),
         " /r0"},
    };
    for (const auto &c : cases) {
        const QStringList parameters = AutostartParameters(c.options, IsFile);
        // The temporary path is known only at run time, so {ics} stands for it in the table.
        EXPECT_EQ(ParameterText(parameters), QString::fromUtf8(c.text).replace("{ics}", ics))
            << c.what;
    }
}

// The options survive the way through the entry, and the reminder's own parser reads
// the ICS file name from the entry's arguments exactly as it was chosen.
TEST_F(AutostartTest, OptionsComeBackFromTheEntry) {
    // These names hold characters that mean something in an Exec line or a shell: blanks, quotes,
    // $, backticks, backslashes, % codes and semicolons. Others look like options, such as
    // "-r5.ics" and the folders of the last one.
    const QStringList icsNames = {"Kalender mit Leerzeichen.ics",
                                  "Anna \"Nanni\" Schmidt.ICS",
                                  "$HOME und ${USER}.ics",
                                  "`reboot`.ics",
                                  "C:\\Termine\\alt",
                                  "100% sicher %U.ics",
                                  "a;b;c.ics",
                                  "Jürgen Großmann – Geburtstage.ics",
                                  "-r5.ics",
                                  "'x' & (y) | <z> > ~ * ? #.ics",
                                  "/otto/gabi/neu/rt.ics"};
    // The last name lies three folders deep, and Ics makes no folders itself.
    QDir(home.path()).mkpath("otto/gabi/neu");
    std::vector<AutostartOptions> table = {Defaults()};
    AutostartOptions quiet = Defaults();
    quiet.soundOff = true;
    quiet.roundBirthdays = false;
    table.push_back(quiet);
    for (const QString &name : icsNames) {
        AutostartOptions options;
        options.useBirthdayFile = true;
        options.roundBirthdays = true;
        options.roundBirthdayCounter = 9;
        options.useIcs = true;
        // Alternates the sign: the table has two rows before the first name, which gives true,
        // then three, which gives false, and so on.
        options.icsNotForBirthdays = table.size() % 2 == 0;
        // Without its leading slash the last name is taken relative to the test's home; with it,
        // filePath would return it unchanged, outside that folder.
        options.icsFileName = Ics(name.startsWith('/') ? name.mid(1) : name);
        table.push_back(options);
    }
    for (const AutostartOptions &options : table) {
        const QStringList parameters = AutostartParameters(options, IsFile);
        // Each round writes over the entry of the round before, so options left from an old entry
        // would show up too.
        ASSERT_TRUE(CreateAutostartEntry(program, programDir, parameters));
        const std::optional<AutostartReadBack> back = FindAutostartEntry(IsFile);
        ASSERT_TRUE(back.has_value());
        const std::string what = ParameterText(parameters).toStdString();
        EXPECT_EQ(back->useOutlook, options.useOutlook) << what;
        EXPECT_EQ(back->useBirthdayFile, options.useBirthdayFile) << what;
        EXPECT_EQ(back->useAppointmentFile, options.useAppointmentFile) << what;
        EXPECT_EQ(back->soundOff, options.soundOff) << what;
        EXPECT_EQ(back->roundBirthdays, options.roundBirthdays) << what;
        // The counter does not survive switched-off round birthdays: the quiet row goes in with 3,
        // is written as /r0 and comes back as 0.
        EXPECT_EQ(back->roundBirthdayCounter,
                  options.roundBirthdays ? options.roundBirthdayCounter : 0);
        EXPECT_EQ(back->labelLines,
                  QStringList({"Es gibt bereits einen Link in der Autostartgruppe",
                               "mit den Optionen", ParameterText(parameters)}));
        // Without an /i parameter both ICS values stay empty, which is different from false: there
        // is nothing to show for those boxes.
        if (!options.useIcs) {
            EXPECT_FALSE(back->icsFileName.has_value());
            EXPECT_FALSE(back->icsNotForBirthdays.has_value());
            continue;
        }
        EXPECT_EQ(back->icsFileName, options.icsFileName) << what;
        EXPECT_EQ(back->icsNotForBirthdays, options.icsNotForBirthdays) << what;

        RunOptions run;
        ScriptedDialogs dialogs;
        const ParseEnvironment environment{programDir, IsFile, [] { return false; }};
        // The second reader is the reminder's own parser, fed with the arguments as they stand in
        // the entry file. It must agree with the window's reader, or the reminder would run with
        // other options than the window shows.
        ParseParameters(ReadShellLink(entry()).arguments, environment, run, dialogs);
        EXPECT_EQ(run.IcsFileName, options.icsFileName);
        EXPECT_TRUE(run.UseIcs);
        // The two sides hold opposite flags, so the value is negated for the comparison.
        EXPECT_EQ(run.IcsForBirthdays, !options.icsNotForBirthdays);
        EXPECT_EQ(run.RoundBirthdayInterval, 9);
    }
}

// Covers parameters in forms that the window itself does not write, such as capitals, whole words,
// repeated options or a missing number, as in an entry edited by hand.
TEST_F(AutostartTest, ReadBackOfParametersWrittenElsewhere) {
    const QString ics = Ics("Kalender.ics");
    const auto read = [](const QStringList &parameters) {
        return ReadAutostartParameters(parameters, IsFile);
    };

    // "/g" and "/r5" alone: the other boxes unticked, the ICS box untouched by a file.
    AutostartReadBack back = read({"/g", "/r5"});
    EXPECT_TRUE(back.useBirthdayFile);
    EXPECT_FALSE(back.useOutlook || back.useAppointmentFile || back.soundOff);
    EXPECT_EQ(back.roundBirthdays, true);
    EXPECT_EQ(back.roundBirthdayCounter, 5);
    EXPECT_FALSE(back.icsFileName.has_value());
    EXPECT_FALSE(back.icsNotForBirthdays.has_value()) << "icsNotForBirthdaysBox keeps its state";
    EXPECT_EQ(back.labelLines.last(), " /g /r5");

    // Letters in either case, the rest of the word ignored, the first /r counting.
    back = read({"/OUTLOOK", "/T", "/N", "/R2", "/r7"});
    // Only the first letter after the slash decides, so "/OUTLOOK" works like /o; of "/R2" and
    // "/r7" the first one wins and gives 2.
    EXPECT_TRUE(back.useOutlook && back.useAppointmentFile && back.soundOff);
    EXPECT_EQ(back.roundBirthdayCounter, 2);
    back = read({"/r0"});
    EXPECT_EQ(back.roundBirthdays, false);
    EXPECT_EQ(back.roundBirthdayCounter, 0);

    // Without a digit after /r, or without /r, the round-birthday controls stay as they are.
    for (const QStringList &parameters :
         {QStringList{"/r"}, QStringList{"/rX"}, QStringList{"/g"}}) {
        back = read(parameters);
        // No value means that the control keeps its state, while false, as from "/r0" above, would
        // untick it.
        EXPECT_FALSE(back.roundBirthdays.has_value()) << parameters.join(' ').toStdString();
        EXPECT_FALSE(back.roundBirthdayCounter.has_value());
    }

    // The ICS file: "+" for birthdays too, "-" or no sign (as the reminder reads it) not.
    const struct {
        QString parameter;
        bool notForBirthdays;
    } signs[] = {{"/i+:" + ics, false}, {"/I-:" + ics, true}, {"/i:" + ics, true}};
    // Each case has a plain parameter in front, so the ICS parameter is also found when it is not
    // the first.
    for (const auto &s : signs) {
        back = read({"/g", s.parameter});
        EXPECT_EQ(back.icsFileName, ics) << s.parameter.toStdString();
        EXPECT_EQ(back.icsNotForBirthdays, s.notForBirthdays) << s.parameter.toStdString();
    }
    // A file that is gone, or no name at all: the box stays unticked, "-" still read.
    for (const QString &parameter : {"/i-:" + home.filePath("weg.ics"), QString("/i-")}) {
        // Sign and file name are read independently: even the bare "/i-" gives the sign, without a
        // file to go with it.
        back = read({parameter});
        EXPECT_FALSE(back.icsFileName.has_value());
        EXPECT_EQ(back.icsNotForBirthdays, true);
    }
    // The first /i counts; its file name keeps its case.
    const QString upper = Ics("KALENDER.ics");
    back = read({"/i+:" + upper, "/i-:" + ics});
    // KALENDER.ics and Kalender.ics are two files where case matters, so a name turned to small
    // letters would pick the wrong one. The label below still shows both parameters, also the one
    // that did not count.
    EXPECT_EQ(back.icsFileName, upper);
    EXPECT_EQ(back.labelLines.last(), " /i+:\"" + upper + "\" /i-:\"" + ics + "\"");
}

// Linux paths are full of slashes: "/otto", "/gabi", "/neu", "/rt" in the ICS path are no
// options, and the name stays whole.
TEST_F(AutostartTest, OptionLettersInsideTheIcsPathAreNoOptions) {
    QDir(home.path()).mkpath("otto/gabi/neu");
    const QString ics = Ics("otto/gabi/neu/rt.ics");
    const AutostartReadBack back = ReadAutostartParameters({"/i-:" + ics}, IsFile);
    // A search for "/o" or "/g" anywhere in the text would find "/otto" and "/gabi" and tick boxes
    // nobody chose; only the start of each parameter may count.
    EXPECT_FALSE(back.useOutlook || back.useBirthdayFile || back.useAppointmentFile ||
                 back.soundOff);
    EXPECT_FALSE(back.roundBirthdays.has_value());
    EXPECT_EQ(back.icsFileName, ics);
}

TEST_F(AutostartTest, NewAccountGetsAPrivateAutostartFolderAndTheIcon) {
    // Makes sure of the starting point: both the configuration folder and the autostart folder in
    // it have to be made by the call below.
    ASSERT_FALSE(QFileInfo::exists(config()));
    ASSERT_TRUE(CreateAutostartEntry(program, programDir, {"/g", "/r3"}));
    for (const QString &folder : {config(), config() + "/autostart"}) {
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
        // The mask drops the file type bits. Both levels must be open to the owner alone, not just
        // the inner one.
        EXPECT_EQ(status.st_mode & 0777, 0700u) << folder.toStdString();
    }
    const ShellLink link = ReadShellLink(entry());
    EXPECT_EQ(link.target, program);
    EXPECT_EQ(link.arguments, QStringList({"/g", "/r3"}));
    EXPECT_EQ(link.workingFolder, programDir);
    EXPECT_EQ(link.description, "Wiegenfestwacht");
    QFile resource(":/ICON/MAINICON");
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    // The entry names its icon by path, so the built-in picture has to be written out as a file in
    // the data folder; its bytes must equal the resource.
    EXPECT_EQ(link.iconPath, home.filePath("daten/wiegenfestwacht/wiegenfestwacht.png"));
    EXPECT_EQ(ReadAll(link.iconPath), resource.readAll());
}

TEST_F(AutostartTest, SwitchedOffEntryReadsAsNoneAndIsSwitchedOnAgain) {
    EXPECT_FALSE(FindAutostartEntry(IsFile).has_value()) << "no entry";
    ASSERT_TRUE(CreateAutostartEntry(program, programDir, {"/g", "/r3"}));
    // Two keys switch an entry off: the standard Hidden and the one GNOME uses. Either alone must
    // be enough.
    for (const QByteArray &off :
         {QByteArray("Hidden=true\n"), QByteArray("X-GNOME-Autostart-enabled=false\n")}) {
        WriteFileAtomic(entry(), ReadAll(entry()) + off);
        EXPECT_FALSE(FindAutostartEntry(IsFile).has_value()) << off.constData();
        // Writing the entry anew must drop the line that switched it off; if it were kept, the
        // search below would still find nothing.
        ASSERT_TRUE(CreateAutostartEntry(program, programDir, {"/t", "/r0"}));
        const std::optional<AutostartReadBack> back = FindAutostartEntry(IsFile);
        ASSERT_TRUE(back.has_value()) << off.constData();
        // The new entry has /t where the old one had /g, so these two checks tell the new content
        // from the old.
        EXPECT_TRUE(back->useAppointmentFile);
        EXPECT_FALSE(back->useBirthdayFile);
    }
}

TEST_F(AutostartTest, UnreadableEntryStillCountsAsAnEntry) {
    ASSERT_TRUE(QDir().mkpath(config() + "/autostart"));
    // The quote in Exec is never closed, so the line cannot be split into arguments. The entry is
    // still reported, with no box ticked and an empty parameter line, so the user learns that
    // there is one.
    WriteFileAtomic(entry(), "[Desktop Entry]\nExec=/opt/w \"/g\n");
    const std::optional<AutostartReadBack> back = FindAutostartEntry(IsFile);
    ASSERT_TRUE(back.has_value());
    EXPECT_FALSE(back->useOutlook || back->useBirthdayFile);
    EXPECT_EQ(back->labelLines.last(), "");
}

TEST_F(AutostartTest, DeleteRemovesTheEntryAndIgnoresAMissingOne) {
    ASSERT_TRUE(CreateAutostartEntry(program, programDir, {"/g", "/r3"}));
    DeleteAutostartEntry();
    EXPECT_FALSE(QFileInfo::exists(entry()));
    EXPECT_FALSE(FindAutostartEntry(IsFile).has_value());
    // The second call finds no file and must simply return.
    DeleteAutostartEntry();
    EXPECT_FALSE(QFileInfo::exists(entry()));
}

TEST_F(AutostartTest, FailedWriteKeepsTheOldEntry) {
    ASSERT_TRUE(CreateAutostartEntry(program, programDir, {"/g", "/r3"}));
    const QByteArray old = ReadAll(entry());
    bool written = true;
    {
        // The limit holds only inside this block. It must be lifted before the checks, because it
        // applies to every file the process writes, a test log included.
        const FullDisk full;
        written = CreateAutostartEntry(program, programDir, {"/o", "/g", "/t", "/n", "/r0"});
    }
    EXPECT_FALSE(written);
    // Writing straight into the entry would have cut it down to the few bytes the limit allows;
    // equal bytes show that the old file was left alone until the new one was complete.
    EXPECT_EQ(ReadAll(entry()), old);

    // A folder that cannot be written.
    if (geteuid() != 0) {
        QFile::setPermissions(config() + "/autostart",
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(CreateAutostartEntry(program, programDir, {"/n", "/r0"}));
        // Write permission is given back so that the temporary folder can be removed at the end.
        QFile::setPermissions(config() + "/autostart", QFileDevice::ReadOwner |
                                                           QFileDevice::WriteOwner |
                                                           QFileDevice::ExeOwner);
        EXPECT_EQ(ReadAll(entry()), old);
    }
    // A configuration folder that is a file: no autostart folder can be made there.
    WriteFileAtomic(home.filePath("datei"), "x");
    // TearDown puts the variable back, so the change does not reach other tests.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("datei")));
    EXPECT_FALSE(CreateAutostartEntry(program, programDir, {"/g", "/r3"}));
}

TEST_F(AutostartTest, MissingSourceFilesAreTheTickedOnesNotThere) {
    // The slash at the end is needed: the expected paths are this text with the file name put
    // directly behind it.
    const QString lists = home.filePath("listen/");
    ASSERT_TRUE(QDir().mkpath(lists));
    AutostartOptions options = Defaults();
    options.useIcs = true;
    options.icsFileName = home.filePath("getippt.ics");
    MissingSourceFiles missing = FindMissingSourceFiles(options, lists, IsFile);
    // Both lists are ticked in the defaults and neither exists yet, so both are named, the
    // birthday list first.
    EXPECT_EQ(missing.listFiles,
              QStringList({lists + "Wiegenfestwacht.dat", lists + "Termine.dat"}));
    EXPECT_EQ(missing.icsFile, options.icsFileName);

    // Files that are there, and boxes not ticked, miss nothing.
    WriteFileAtomic(lists + "Termine.dat", "");
    // Makes the very file that the options name, so the ICS box can stay ticked and still miss
    // nothing.
    Ics("getippt.ics");
    // The birthday list is still not on the disk; unticking its box is what takes it out of the
    // result.
    options.useBirthdayFile = false;
    missing = FindMissingSourceFiles(options, lists, IsFile);
    EXPECT_TRUE(missing.listFiles.isEmpty());
    EXPECT_TRUE(missing.icsFile.isEmpty());
}

TEST_F(AutostartTest, DesktopLauncherGoesIntoTheDesktopFolder) {
    // Without user-dirs.dirs the desktop is ~/Desktop; a missing desktop is named.
    EXPECT_EQ(DesktopLauncherFile(), home.filePath("Desktop/Wiegenfestwacht.desktop"));
    // The fallback folder is not made when it is missing: the call fails with a message that names
    // it, and the check below makes sure that no folder appeared.
    LauncherResult result = CreateDesktopLauncher(program, programDir);
    EXPECT_FALSE(result.created);
    EXPECT_EQ(result.problem,
              QStringLiteral("Es gibt keinen Desktop-Ordner %1").arg(home.filePath("Desktop")));
    EXPECT_FALSE(QFileInfo::exists(home.filePath("Desktop")));

    // A desktop folder the settings name is made where it went missing.
    ASSERT_TRUE(QDir().mkpath(config()));
    // Here $HOME stands for the test's home, so the launcher must end up in Schreibtisch below it.
    WriteFileAtomic(config() + "/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    result = CreateDesktopLauncher(program, programDir);
    ASSERT_TRUE(result.created) << result.problem.toStdString();
    const QString launcher = home.filePath("Schreibtisch/Wiegenfestwacht.desktop");
    EXPECT_EQ(result.file, launcher);
    EXPECT_EQ(DesktopLauncherFile(), launcher);
    // Qt gives each class of user one hex digit; the mask drops the owner digit and keeps user,
    // group and others, so 0x0700 means that only the user has access.
    EXPECT_EQ(QFileInfo(home.filePath("Schreibtisch")).permissions() & 0x0777, 0x0700);
    // Desktops commonly refuse to start a launcher that is not marked executable.
    EXPECT_TRUE(QFileInfo(launcher).permission(QFileDevice::ExeOwner));
    const ShellLink link = ReadShellLink(launcher);
    EXPECT_EQ(link.target, program);
    EXPECT_TRUE(link.arguments.isEmpty()) << "a double click opens the configuration window";
    EXPECT_EQ(link.workingFolder, programDir);
    // Launcher and autostart entry share the file name but not the folder; making the one must not
    // make the window report the other.
    EXPECT_FALSE(FindAutostartEntry(IsFile).has_value()) << "the launcher is no autostart entry";
}

} // namespace
} // namespace wfw
