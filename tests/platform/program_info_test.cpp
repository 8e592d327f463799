// Which folder holds the user's list files: the installed program's data folder, or an
// unpacked program folder itself.
#include "platform/ProgramInfo.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace wfw;

TEST(DataFolderRule, OnlyTheInstallFolderItselfCountsAsInstalled) {
    const QString installed = QStringLiteral("/usr/lib/wiegenfestwacht/");
    EXPECT_TRUE(IsInstalledFolder(installed, installed));
    EXPECT_FALSE(
        IsInstalledFolder(QStringLiteral("/home/anna/Programme/Wiegenfestwacht/"), installed));
    // A copy of the installed folder (a package unpacked for a look) is an unpacked folder.
    EXPECT_FALSE(
        IsInstalledFolder(QStringLiteral("/tmp/paket/usr/lib/wiegenfestwacht/"), installed));
    // Where no installation exists its folder resolves to nothing; an unknown program
    // folder is then no installed one either.
    EXPECT_FALSE(IsInstalledFolder(QString(), QString()));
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
