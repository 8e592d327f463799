// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop entries as real clients take them: desktop-file-validate checks them, dex
// and GLib's launcher start them, and the program started gets exactly the arguments
// written (a stand-in that prints its arguments, and the built program on a fixed day).
#include "awkward_names.h"
#include "platform/DesktopEntry.h"
#include "program_run.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wfw {
namespace {

struct ClientRun {
    QByteArray out;
    QByteArray err;
};

// Runs a client without a display. The launchers do not wait for the program they start:
// the pipe through cat ends only when that program has closed its output as well.
ClientRun RunClient(const QStringList &command, const QMap<QString, QString> &environment = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    env.insert("ASAN_OPTIONS",
               "detect_leaks=0:verify_asan_link_order=0:allocator_release_to_os_interval_ms=-1");
    for (auto it = environment.begin(); it != environment.end(); ++it)
        env.insert(it.key(), it.value());
    QProcess process;
    process.setProcessEnvironment(env);
    process.start("/bin/sh", QStringList{"-c", "\"$@\" | cat", "sh"} + command);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
    }
    return {process.readAllStandardOutput(), process.readAllStandardError()};
}

// A program that prints its working folder and its arguments, each ended by a NUL.
class StandIn {
  public:
    explicit StandIn(const QString &folderName) : folder_(dir_.filePath(folderName) + "/") {
        QDir().mkpath(folder_);
        QFile script(program());
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\npwd\nprintf '%s\\0' \"$@\"\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        QDir().mkpath(autostart());
    }
    QString program() const { return folder_ + "zeige argumente"; }
    QString folder() const { return folder_; }
    QString autostart() const { return dir_.filePath("autostart"); }
    QString entry() const { return autostart() + "/Wiegenfestwacht.desktop"; }

    // The working folder and the arguments that a run printed.
    static std::pair<QString, QStringList> Parse(const QByteArray &out) {
        const qsizetype newline = out.indexOf('\n');
        QStringList arguments;
        for (const QByteArray &argument : out.mid(newline + 1).split('\0'))
            arguments << QString::fromUtf8(argument);
        arguments.removeLast(); // after the last NUL
        return {QString::fromUtf8(out.left(newline)) + "/", arguments};
    }

  private:
    QTemporaryDir dir_;
    QString folder_;
};

TEST(DesktopEntryClients, ValidatorAcceptsTheAutostartEntryAndTheLauncher) {
    QTemporaryDir dir;
    const QString program = dir.filePath("Mein Programm/wiegenfestwacht");
    const QString icon = dir.filePath("wiegenfestwacht.png");
    for (const QString &name : kAwkwardIcsNames) {
        const QString entry = dir.filePath("Wiegenfestwacht.desktop");
        ASSERT_TRUE(CreateShellLink(program, entry, "Wiegenfestwacht",
                                    {"/o", "/g", "/t", "/n", "/r5", "/i+:" + name},
                                    dir.filePath("Mein Programm/"), icon));
        QProcess validate;
        validate.start("desktop-file-validate", {entry});
        ASSERT_TRUE(validate.waitForFinished(60000));
        EXPECT_EQ(validate.exitCode(), 0) << name.toStdString();
        EXPECT_EQ(validate.readAllStandardOutput() + validate.readAllStandardError(), "")
            << name.toStdString();
    }
    const QString launcher = dir.filePath("Schreibtisch/Wiegenfestwacht.desktop");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("Schreibtisch")));
    ASSERT_TRUE(CreateShellLink(program, launcher, "Wiegenfestwacht", {},
                                dir.filePath("Mein Programm/"), icon));
    QProcess validate;
    validate.start("desktop-file-validate", {launcher});
    ASSERT_TRUE(validate.waitForFinished(60000));
    EXPECT_EQ(validate.exitCode(), 0);
    EXPECT_EQ(validate.readAllStandardOutput() + validate.readAllStandardError(), "");
}

// GLib's launcher (the one of GNOME, Cinnamon, MATE and Xfce sessions) follows the quoting
// rules to the letter: every name arrives as written, also in a program folder with "$".
TEST(DesktopEntryClients, GlibLauncherPassesEveryArgumentAsWritten) {
    const StandIn standIn(QStringLiteral("Programm $HOME \"x\" `y` ü"));
    for (const QString &name : kAwkwardIcsNames) {
        const QStringList arguments{"/g", "/r3", "/i-:" + name};
        ASSERT_TRUE(CreateShellLink(standIn.program(), standIn.entry(), "Wiegenfestwacht",
                                    arguments, standIn.folder()));
        const ClientRun run = RunClient({"gio", "launch", standIn.entry()});
        const auto [folder, received] = StandIn::Parse(run.out);
        EXPECT_EQ(received, arguments) << run.err.toStdString();
        EXPECT_EQ(folder, standIn.folder());
    }
}

// dex, the autostart runner of many window managers, starts the entries of the autostart
// folder. dex 0.9 leaves the escapes inside quotes and "%%" as they stand, against the
// rules, so the names with '"', '`', '$', '\' or '%' reach the program changed (never
// through a shell, so they run nothing); GLib's launcher above takes them as written.
TEST(DesktopEntryClients, DexStartsTheAutostartEntryWithItsArguments) {
    const StandIn standIn(QStringLiteral("Mein Programm (Jürgen's) & Co"));
    const QStringList dex{"dex", "--autostart", "--search-paths", standIn.autostart()};
    for (const QString &name : kAwkwardIcsNames) {
        const QStringList arguments{"/o", "/t", "/n", "/r0", "/i+:" + name};
        ASSERT_TRUE(CreateShellLink(standIn.program(), standIn.entry(), "Wiegenfestwacht",
                                    arguments, standIn.folder()));
        if (name.contains(QRegularExpression("[\"`$\\\\%]")))
            continue;
        const ClientRun run = RunClient(dex);
        const auto [folder, received] = StandIn::Parse(run.out);
        EXPECT_EQ(received, arguments) << run.err.toStdString();
        EXPECT_EQ(folder, standIn.folder());
    }

    // An entry that the session's settings switched off is not started.
    QFile entry(standIn.entry());
    ASSERT_TRUE(entry.open(QIODevice::Append));
    entry.write("Hidden=true\n");
    entry.close();
    EXPECT_EQ(RunClient(dex).out, "");
}

TEST(DesktopEntryClients, ProgramStartedByDexRemindsAsWhenCalledDirectly) {
    const ProgramFolder folder;
    folder.write("Wiegenfestwacht.dat", "; Geburtstagsliste\r\n14.12.1980 Herr Max Mustermann\r\n");
    const QString calendar = folder.file("Jürgens Kalender; 'Familie' & (Freunde) -1.ics");
    ASSERT_TRUE(QFile::copy(
        QStringLiteral(WFW_SOURCE_DIR "/tests/sources/data/ics/khal-birthday.ics"), calendar));
    QTemporaryDir config;
    ASSERT_TRUE(QDir().mkpath(config.filePath("autostart")));
    const QStringList parameters{"/g", "/n", "/r0", "/i+:" + calendar};
    ASSERT_TRUE(CreateShellLink(folder.file("wiegenfestwacht"),
                                config.filePath("autostart/Wiegenfestwacht.desktop"),
                                "Wiegenfestwacht", parameters, folder.path() + "/"));

    const ClientRun started =
        RunClient({WFW_ON_DAY, "2025-12-14 08:00:00", "dex", "--autostart"},
                  {{"XDG_CONFIG_HOME", config.path()},
                   {"XDG_CONFIG_DIRS", config.filePath("keine")},
                   {"TZ", "Europe/Berlin"},
                   {"WIEGENFESTWACHT_PIM_DIR", folder.file("pim-store-missing")}});
    const QString out = QString::fromUtf8(started.out);
    EXPECT_TRUE(
        out.contains("Heute, am 14.12.2025, hat Herr Max Mustermann seinen 45. Geburtstag !"))
        << out.toStdString() << started.err.toStdString();
    EXPECT_TRUE(out.contains("Morgen, am 15.12.2025, hat      Jürgen Müller den 55. Geburtstag !"))
        << out.toStdString();
    EXPECT_EQ(out, folder.run(parameters, "2025-12-14").out);
}

} // namespace
} // namespace wfw
