// Starting a program from a Windows-style command line, and the user's special folders.
#include "platform/ScriptedDialogs.h"
#include "platform/ShellFolders.h"
#include "platform/StartProgram.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace wfw {
namespace {

// Checks how a command line is split into arguments, how a program is started with them, and how
// folder names are looked up in the XDG user directories. The start tests run a real shell script,
// which records its working folder and arguments in the file that the environment variable OUT
// names, and then read that file back. Failed starts are judged by the messages collected in
// ScriptedDialogs. The folder test writes its own user-dirs.dirs and points XDG_CONFIG_HOME at it
// before the first lookup.
struct SplitCase {
    const char *commandLine;
    QStringList arguments;
};

TEST(SplitCommandLine, GroupsLikeWindows) {
    const SplitCase cases[] = {
        {R"("/opt/mein prog/x" -a  b)", {"/opt/mein prog/x", "-a", "b"}},
        {R"(a "b c" d)", {"a", "b c", "d"}},
        {R"(a"b c"d)", {"ab cd"}},
        {R"("" x)", {"", "x"}},
        {R"("a ""quoted"" word")", {R"(a "quoted" word)"}},
        {R"(a\"b)", {R"(a"b)"}},
        {R"(a\\"b c")", {R"(a\b c)"}},
        {R"(C:\dir\ x)", {R"(C:\dir\)", "x"}},
        {"\ta\t\tb ", {"a", "b"}},
        {R"("open end)", {"open end"}},
        {"", {}},
    };
    for (const SplitCase &c : cases)
        EXPECT_EQ(SplitCommandLine(QString::fromUtf8(c.commandLine)), c.arguments) << c.commandLine;
}

class StartProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The space in the folder and in the script's name makes a start fail if the program's
        // path is ever split like its arguments.
        folder = dir.path() + QStringLiteral("/mit Leerzeichen/");
        QDir().mkpath(folder);
        // Writes its working folder and arguments, one per line.
        script = folder + QStringLiteral("zeige args");
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n{ pwd; printf '%s\\n' \"$@\"; } > \"$OUT\"\n");
        file.close();
        // A new file has no execute permission, and without it the script could not be started.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        out = dir.path() + QStringLiteral("/out.txt");
        qputenv("OUT", out.toUtf8());
    }
    // Gives an empty list while the script has not yet created its file. Skipping empty parts
    // drops the piece after the last line break, but it would also hide an empty argument.
    QStringList Output() {
        QFile file(out);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    QString folder, script, out;
    ScriptedDialogs dialogs;
};

// With no folder given, the script must report its own folder. Single quotes do not group, so 'b'
// arrives with its quotes.
TEST_F(StartProgramTest, WaitsAndPassesQuotedArgumentsInTheProgramsFolder) {
    EXPECT_TRUE(StartProgram(script, QStringLiteral("-x \"eine Datei.pdf\" 'b'"), QString(), true,
                             dialogs));
    EXPECT_EQ(Output(), (QStringList{QDir(folder).canonicalPath(), QStringLiteral("-x"),
                                     QStringLiteral("eine Datei.pdf"), QStringLiteral("'b'")}));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(StartProgramTest, RunsInTheGivenFolderWithoutAShell) {
    // A shell would replace $HOME and run echo as a second command; here the text must arrive as
    // one unchanged argument.
    EXPECT_TRUE(StartProgram(script, QStringLiteral("$HOME;echo"), dir.path(), true, dialogs));
    EXPECT_EQ(Output(),
              (QStringList{QDir(dir.path()).canonicalPath(), QStringLiteral("$HOME;echo")}));
}

TEST_F(StartProgramTest, DoesNotWaitUnlessAsked) {
    EXPECT_TRUE(StartProgram(script, QStringLiteral("los"), QString(), false, dialogs));
    QStringList output;
    // Polls for up to 500 times 10 ms, about five seconds. Two lines are needed, because the file
    // can already exist with only the folder in it.
    for (int i = 0; i < 500 && output.size() < 2; ++i) {
        QThread::msleep(10);
        output = Output();
    }
    EXPECT_EQ(output.value(1), QStringLiteral("los"));
}

// The number 2 is ENOENT, reported both for a missing program and for a missing working folder.
TEST_F(StartProgramTest, FailureShowsTheErrorCodeAndText) {
    EXPECT_FALSE(
        StartProgram(folder + QStringLiteral("fehlt"), QString(), QString(), false, dialogs));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The code, the reason in German, and which program it was.
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("2 Die Datei oder der Ordner existiert nicht.\n"
                             "Das Programm \u201E%1fehlt\u201C kann nicht gestartet werden.")
                  .arg(folder));

    // Emptied so that the count of one below covers the second failure alone.
    dialogs.messages.clear();
    EXPECT_FALSE(
        StartProgram(script, QString(), folder + QStringLiteral("kein Ordner"), true, dialogs));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("2 ")));
}

TEST(ReadShellFolder, MapsToTheXdgUserDirectories) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // Without user-dirs.dirs nothing can be opened, yet StartUp still has a folder, since it is
    // derived from the configuration folder and not read from the file.
    EXPECT_FALSE(ReadShellFolder(QStringLiteral("Personal")).keyOpened);
    EXPECT_TRUE(ReadShellFolder(QStringLiteral("Personal")).folder.isEmpty());
    EXPECT_EQ(ReadShellFolder(QStringLiteral("StartUp")).folder,
              config.path() + QStringLiteral("/autostart"));

    QFile dirs(config.path() + QStringLiteral("/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
               "XDG_DOCUMENTS_DIR=\"/daten/Meine \\\"Dokumente\\\"\"\n");
    dirs.close();
    const ShellFolder personal = ReadShellFolder(QStringLiteral("Personal"));
    EXPECT_TRUE(personal.keyOpened);
    EXPECT_EQ(personal.folder, QStringLiteral("/daten/Meine \"Dokumente\""));
    EXPECT_EQ(ReadShellFolder(QStringLiteral("Desktop")).folder,
              QDir::homePath() + QStringLiteral("/Schreibtisch"));
    // keyOpened tells that the file was read, not that the name was found in it: an unmapped name
    // gives true with an empty folder.
    const ShellFolder other = ReadShellFolder(QStringLiteral("Favorites"));
    EXPECT_TRUE(other.keyOpened);
    EXPECT_TRUE(other.folder.isEmpty());
    qunsetenv("XDG_CONFIG_HOME");
}

// The key must match as a whole too: asking for A must not find the line of AB.
TEST(UserDirsValue, ExpandsHomeOnlyAsAWholeName) {
    EXPECT_EQ(
        UserDirsValue(QStringLiteral("A=\"$HOME\"\n"), QStringLiteral("A"), QStringLiteral("/h")),
        QStringLiteral("/h"));
    EXPECT_EQ(UserDirsValue(QStringLiteral("A=\"$HOMEX/y\"\n"), QStringLiteral("A"),
                            QStringLiteral("/h")),
              QStringLiteral("$HOMEX/y"));
    EXPECT_EQ(
        UserDirsValue(QStringLiteral("AB=\"/x\"\n"), QStringLiteral("A"), QStringLiteral("/h")),
        QString());
}

} // namespace
} // namespace wfw
