// SPDX-License-Identifier: GPL-3.0-or-later
// Desktop entries: the quoting of the command, writing and reading back, entries edited by
// hand, entries switched off, failed writes, the user's folders and the launcher's marks.
#include "awkward_names.h"
#include "common/TextFile.h"
#include "full_disk.h"
#include "platform/DesktopEntry.h"
#include "platform/ShellFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace wfw {
namespace {

QByteArray ReadAll(const QString &path) {
    return ReadTextFile(path).rawBytes;
}

TEST(DesktopEntry, ExecQuotingFollowsTheRules) {
    const struct {
        const char *argument;
        const char *quoted;
    } cases[] = {
        {"/o", "/o"},
        {"/i-:/home/anna/kalender.ics", "/i-:/home/anna/kalender.ics"},
        {"/i-:/home/anna/Jürgen.ics", "/i-:/home/anna/Jürgen.ics"},
        {"a b", R"("a b")"},
        {R"(a"b)", R"("a\"b")"},
        {"$HOME", R"("\$HOME")"},
        {"`x`", R"("\`x\`")"},
        {R"(C:\x)", R"("C:\\x")"},
        {"100%", "100%%"},
        {"100 %", R"("100 %%")"},
        {"a;b", R"("a;b")"},
        {"it's", R"("it's")"},
        {"", R"("")"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QuoteExecArgument(QString::fromUtf8(c.argument)), QString::fromUtf8(c.quoted))
            << c.argument;
    // The value's own escapes come on top: a backslash of the quoting is written twice.
    EXPECT_EQ(EscapeDesktopValue(QuoteExecArgument(R"($ \)")), R"("\\$ \\\\")");
}

TEST(DesktopEntry, WritesTheKeysAsUtf8WithLineFeeds) {
    QTemporaryDir dir;
    const QString file = dir.filePath("Wiegenfestwacht.desktop");
    ASSERT_TRUE(CreateShellLink("/opt/Wiegen fest/wiegenfestwacht", file, "Wiegenfestwacht",
                                {"/g", "/r3", "/i-:/home/jürgen/$x.ics"}, "/opt/Wiegen fest/",
                                "/home/jürgen/.local/share/wiegenfestwacht/wiegenfestwacht.png"));
    EXPECT_EQ(
        QString::fromUtf8(ReadAll(file)),
        QString::fromUtf8(
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Wiegenfestwacht\n"
            "Exec=\"/opt/Wiegen fest/wiegenfestwacht\" /g /r3 \"/i-:/home/jürgen/\\\\$x.ics\"\n"
            "Path=/opt/Wiegen fest/\n"
            "Icon=/home/jürgen/.local/share/wiegenfestwacht/wiegenfestwacht.png\n"
            "Terminal=false\n"));

    // A description that says more than the name becomes the comment.
    ASSERT_TRUE(CreateShellLink("/opt/w", file, "Erinnert an Geburtstage", {}, "/opt/"));
    EXPECT_TRUE(ReadAll(file).contains("\nComment=Erinnert an Geburtstage\n"));
    EXPECT_EQ(ReadShellLink(file).description, "Erinnert an Geburtstage");
    EXPECT_FALSE(ReadAll(file).contains("Icon="));
}

TEST(DesktopEntry, EveryArgumentComesBackAsWritten) {
    QTemporaryDir dir;
    const QString file = dir.filePath("Wiegenfestwacht.desktop");
    // Besides, a line break and a tab, which only the value's own escapes can carry, and a
    // leading blank.
    const QStringList names =
        kAwkwardIcsNames + QStringList{"/home/anna/Zeile\nund\tTab.ics", " /vorne blank"};
    for (const QString &name : names) {
        const QStringList arguments{"/o", "/n", "/r0", "/i+:" + name};
        const QString program = "/opt/prog $1 \"x\"/wiegenfestwacht";
        ASSERT_TRUE(CreateShellLink(program, file, "Wiegenfestwacht", arguments, name, name));
        const ShellLink link = ReadShellLink(file);
        EXPECT_TRUE(link.success) << name.toStdString();
        EXPECT_FALSE(link.switchedOff);
        EXPECT_EQ(link.target, program);
        EXPECT_EQ(link.arguments, arguments);
        EXPECT_EQ(link.workingFolder, name);
        EXPECT_EQ(link.iconPath, name);
        EXPECT_EQ(link.description, "Wiegenfestwacht");
        EXPECT_EQ(ReadAll(file).count('\n'), 7) << "one line per key, no raw line break";
    }
}

TEST(DesktopEntry, ReadsEntriesWrittenByHand) {
    const struct {
        const char *text;
        QStringList arguments;
    } cases[] = {
        // blanks around "=", several blanks and tabs between the words
        {"[Desktop Entry]\nExec = /opt/w/x  /g\t/r5 \nName=W\n", {"/g", "/r5"}},
        // single quotes, quotes in the middle of a word, an empty word
        {"[Desktop Entry]\nExec=/opt/w/x '/i+:/home/a b.ics' /i-:\"/c d.ics\" \"\"\n",
         {"/i+:/home/a b.ics", "/i-:/c d.ics", ""}},
        // the quoting's escapes written once, as people write them, and twice, as the rules ask
        {"[Desktop Entry]\nExec=/opt/w/x \"/i-:\\$a \\\"b\\\"\" \"\\\\$c \\\\\\\\d\"\n",
         {"/i-:$a \"b\"", "$c \\d"}},
        // a backslash outside quotes, a backslash before an ordinary character inside
        {"[Desktop Entry]\nExec=/opt/w/x a\\\\ b \"c\\\\d\"\n", {"a b", "c\\d"}},
        // field codes: "%%" is a percent sign, the others stand for files there are none of
        {"[Desktop Entry]\nExec=/opt/w/x /g %U \"100%%\" %f%% %\n", {"/g", "100%", "%", "%"}},
        // CR LF line ends, a byte-order mark, comments, groups before and after, a key
        // given twice, translated names
        {"\xEF\xBB\xBF# von Hand\r\n[Desktop Action neu]\r\nExec=/falsch /x\r\n"
         "[Desktop Entry]\r\n  # Kommentar\r\nName[de]=Wiegen\r\nExec=/opt/w/x /o\r\n"
         "Exec=/opt/w/x /t\r\n[Desktop Action alt]\r\nExec=/falsch /y\r\n",
         {"/t"}},
        // the value's own escapes: \s, \t, \n
        {"[Desktop Entry]\nExec=/opt/w/x \"a\\sb\\tc\\nd\"\n", {"a b\tc\nd"}},
    };
    QTemporaryDir dir;
    const QString file = dir.filePath("Wiegenfestwacht.desktop");
    for (const auto &c : cases) {
        WriteFileAtomic(file, c.text);
        const ShellLink link = ReadShellLink(file);
        EXPECT_TRUE(link.success) << c.text;
        EXPECT_EQ(link.target, "/opt/w/x") << c.text;
        EXPECT_EQ(link.arguments, c.arguments) << c.text;
    }

    const char *unreadable[] = {
        "[Desktop Entry]\nExec=/opt/w/x \"/i-:offen\n", // a quote left open
        "[Desktop Entry]\nExec=/opt/w/x 'offen\n",      // a single quote left open
        "[Desktop Entry]\nName=W\n",                    // no command
        "[Desktop Action a]\nExec=/opt/w/x /g\n",       // not in the entry's group
        "Exec=/opt/w/x /g\n",                           // no group at all
        "[Desktop Entry]\nExec=  \n",                   // an empty command
    };
    for (const char *text : unreadable) {
        WriteFileAtomic(file, text);
        const ShellLink link = ReadShellLink(file);
        EXPECT_FALSE(link.success) << text;
        EXPECT_TRUE(link.arguments.isEmpty()) << text;
    }
    EXPECT_FALSE(ReadShellLink(dir.filePath("fehlt.desktop")).success);
}

TEST(DesktopEntry, ReadsWhatSessionSettingsWrite) {
    // GNOME's startup programs dialog: translated keys, an empty comment, the switches.
    QTemporaryDir dir;
    const QString file = dir.filePath("Wiegenfestwacht.desktop");
    WriteFileAtomic(file, "[Desktop Entry]\nType=Application\nExec=/opt/w/wiegenfestwacht /g /r3\n"
                          "Hidden=false\nNoDisplay=false\nX-GNOME-Autostart-enabled=true\n"
                          "Name[de_DE]=Wiegenfestwacht\nName=Wiegenfestwacht\nComment[de_DE]=\n"
                          "Comment=\n");
    const ShellLink link = ReadShellLink(file);
    EXPECT_TRUE(link.success);
    EXPECT_FALSE(link.switchedOff);
    EXPECT_EQ(link.target, "/opt/w/wiegenfestwacht");
    EXPECT_EQ(link.arguments, QStringList({"/g", "/r3"}));
    EXPECT_EQ(link.description, "Wiegenfestwacht");
    EXPECT_EQ(link.iconPath, "/opt/w/wiegenfestwacht");
    EXPECT_TRUE(link.workingFolder.isEmpty());
}

TEST(DesktopEntry, SessionSettingsSwitchEntriesOff) {
    const struct {
        const char *keys;
        bool switchedOff;
    } cases[] = {
        {"", false},
        {"Hidden=true\n", true},
        {"Hidden=false\n", false},
        {"X-GNOME-Autostart-enabled=false\n", true},
        {"X-GNOME-Autostart-enabled=true\n", false},
        {"X-GNOME-Autostart-enabled = false\nHidden=false\n", true},
        {"Hidden=vielleicht\n", false},
    };
    QTemporaryDir dir;
    const QString file = dir.filePath("Wiegenfestwacht.desktop");
    for (const auto &c : cases) {
        WriteFileAtomic(file, QByteArray("[Desktop Entry]\nType=Application\nExec=/opt/w/x /g\n") +
                                  c.keys);
        const ShellLink link = ReadShellLink(file);
        EXPECT_EQ(link.switchedOff, c.switchedOff) << c.keys;
        EXPECT_EQ(link.arguments, QStringList{"/g"}) << c.keys;
    }
}

TEST(DesktopEntry, FailedWriteLeavesTheOldEntryWhole) {
    QTemporaryDir dir;
    const QString file = dir.filePath("Wiegenfestwacht.desktop");
    ASSERT_TRUE(CreateShellLink("/opt/w/x", file, "Wiegenfestwacht", {"/g", "/r3"}, "/opt/w/"));
    const QByteArray old = ReadAll(file);
    bool written = true;
    {
        const FullDisk full;
        written = CreateShellLink("/opt/w/x", file, "Wiegenfestwacht", {"/o", "/t", "/n", "/r0"},
                                  "/opt/w/");
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadAll(file), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Wiegenfestwacht.desktop"});

    // A folder that is not there is not made: no desktop, no launcher.
    EXPECT_FALSE(CreateShellLink("/opt/w/x", dir.filePath("Schreibtisch/Wiegenfestwacht.desktop"),
                                 "Wiegenfestwacht", {}, "/opt/w/"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Schreibtisch")));
}

TEST(MakeUserFolder, MakesMissingFoldersPrivateAndLeavesOthersAlone) {
    QTemporaryDir dir;
    const QString config = dir.filePath("neu/config");
    ASSERT_TRUE(MakeUserFolder(config + "/autostart"));
    for (const QString &made : {dir.filePath("neu"), config, config + "/autostart"}) {
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(made).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0700u) << made.toStdString();
    }
    ASSERT_TRUE(QFile::setPermissions(config, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                  QFileDevice::ExeOther));
    EXPECT_TRUE(MakeUserFolder(config + "/autostart"));
    EXPECT_TRUE(QFileInfo(config).permission(QFileDevice::ReadOther))
        << "an existing folder keeps its mode";

    WriteFileAtomic(dir.filePath("datei"), "x");
    EXPECT_FALSE(MakeUserFolder(dir.filePath("datei/autostart")));
    EXPECT_FALSE(MakeUserFolder(QString()));
}

TEST(MarkLauncherTrusted, MakesTheLauncherExecutableAndAsksGio) {
    QTemporaryDir dir;
    const QString launcher = dir.filePath("Wiegenfestwacht.desktop");
    ASSERT_TRUE(CreateShellLink("/opt/w/x", launcher, "Wiegenfestwacht", {}, "/opt/w/"));
    // A stand-in for gio notes how it was called; the second one fails.
    const QString bin = dir.filePath("bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString calls = dir.filePath("gio-aufrufe");
    WriteFileAtomic(bin + "/gio", ("#!/bin/sh\nprintf '%s|' \"$@\" >> '" + calls + "'\necho >> '" +
                                   calls + "'\nexit \"$GIO_EXIT\"\n")
                                      .toUtf8());
    QFile::setPermissions(bin + "/gio", QFile::permissions(bin + "/gio") | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ":" + path);
    qputenv("GIO_EXIT", "0");
    MarkLauncherTrusted(launcher);
    qputenv("GIO_EXIT", "1");
    MarkLauncherTrusted(launcher);
    qputenv("PATH", path);
    qunsetenv("GIO_EXIT");

    EXPECT_TRUE(QFileInfo(launcher).permission(QFileDevice::ExeOwner));
    const QByteArray call = "set|" + QFile::encodeName(launcher) + "|metadata::trusted|true|\n";
    EXPECT_EQ(ReadAll(calls), call + call);
    EXPECT_TRUE(ReadShellLink(launcher).success);
}

} // namespace
} // namespace wfw
