// SPDX-License-Identifier: GPL-3.0-or-later
// Which folder holds the user's list files: the installed program's data folder, or an
// unpacked program folder itself.
#include "platform/ProgramInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <gtest/gtest.h>

using namespace wfw;

TEST(DataFolderRule, InstalledIsWhereThePrefixCommandLeadsToTheProgram) {
    // A file system of links: name -> the real file it leads to.
    const QHash<QString, QString> files = {
        {"/usr/bin/wiegenfestwacht", "/usr/lib/wiegenfestwacht/wiegenfestwacht"},
        {"/usr/lib/wiegenfestwacht/wiegenfestwacht", "/usr/lib/wiegenfestwacht/wiegenfestwacht"},
        {"/opt/wfw/bin/wiegenfestwacht", "/opt/wfw/lib/wiegenfestwacht/wiegenfestwacht"},
        {"/opt/wfw/lib/wiegenfestwacht/wiegenfestwacht",
         "/opt/wfw/lib/wiegenfestwacht/wiegenfestwacht"},
        // A package unpacked for a look: its command leads into the real installation.
        {"/tmp/paket/usr/bin/wiegenfestwacht", "/usr/lib/wiegenfestwacht/wiegenfestwacht"},
        {"/tmp/paket/usr/lib/wiegenfestwacht/wiegenfestwacht",
         "/tmp/paket/usr/lib/wiegenfestwacht/wiegenfestwacht"},
        // A copy of the program folder without a command.
        {"/home/anna/lib/wiegenfestwacht/wiegenfestwacht",
         "/home/anna/lib/wiegenfestwacht/wiegenfestwacht"},
        {"/home/anna/build/bin/wiegenfestwacht", "/home/anna/build/bin/wiegenfestwacht"},
    };
    const auto resolve = [&files](const QString &name) { return files.value(name); };
    const struct {
        const char *programDir;
        const char *command;
    } cases[] = {
        {"/usr/lib/wiegenfestwacht/", "/usr/bin/wiegenfestwacht"},
        {"/opt/wfw/lib/wiegenfestwacht/", "/opt/wfw/bin/wiegenfestwacht"},
        {"/tmp/paket/usr/lib/wiegenfestwacht/", ""},
        {"/home/anna/lib/wiegenfestwacht/", ""},
        {"/home/anna/build/bin/", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(InstalledCommandFor(QString::fromUtf8(c.programDir), resolve),
                  QString::fromUtf8(c.command))
            << c.programDir;
}

TEST(DataFolderRule, InstalledKeepsFilesInTheDataHomeUnpackedBesideItself) {
    const QString program = QStringLiteral("/usr/lib/wiegenfestwacht/");
    EXPECT_EQ(DataFolderFor(program, true, QStringLiteral("/home/anna/.local/share")),
              QStringLiteral("/home/anna/.local/share/wiegenfestwacht/"));
    EXPECT_EQ(DataFolderFor(program, true, QStringLiteral("/root/.local/share/")),
              QStringLiteral("/root/.local/share/wiegenfestwacht/"));
    EXPECT_EQ(DataFolderFor(QStringLiteral("/home/anna/build/bin/"), false,
                            QStringLiteral("/home/anna/.local/share")),
              QStringLiteral("/home/anna/build/bin/"));
}

TEST(DataFolderRule, TheBuildFolderIsAnUnpackedProgramFolder) {
    // This test program lies in the build's program folder, as the program does.
    const QString bin = QFileInfo(QStringLiteral(WFW_BIN_DIR)).canonicalFilePath() + '/';
    EXPECT_EQ(ProgramDirectory(), bin);
    EXPECT_FALSE(RunsInstalled());
    EXPECT_EQ(DataDirectory(), bin) << "the list files stay beside the program";
    EXPECT_TRUE(LaunchCommand().startsWith(bin));
}
