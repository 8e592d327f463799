// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program lives, and where it keeps the user's list files and printable lists.
#include "platform/ProgramInfo.h"

#include "common/FileSystem.h"
#include "common/TextHelpers.h"
#include "platform/ShellFolders.h"

#include <QFileInfo>

namespace wfw {
QString ProgramDirectory() {
    static const QString directory = PathFromBytes(ProgramFolderName());
    return directory;
}

QString InstalledCommandFor(const QString &programDir,
                            const std::function<QString(const QString &)> &resolve) {
    static const QLatin1String kProgramFolder("/lib/wiegenfestwacht/");
    if (!programDir.endsWith(kProgramFolder))
        return {};
    const QString command =
        programDir.chopped(kProgramFolder.size() - 1) + QStringLiteral("bin/wiegenfestwacht");
    // A copy of the folder (a package unpacked for a look, a backup) has no command leading
    // to it, and stays an unpacked folder.
    const QString target = resolve(command);
    if (target.isEmpty() || target != resolve(programDir + QStringLiteral("wiegenfestwacht")))
        return {};
    return command;
}

QString DataFolderFor(const QString &programDir, bool installed, const QString &dataHome) {
    if (!installed)
        return programDir;
    return WithTrailingSlash(dataHome) + QStringLiteral("wiegenfestwacht/");
}

QString InstalledCommand() {
    // The program folder is named as /proc/self/exe names it, resolved; the command is
    // compared by the real file it leads to.
    static const QString command = InstalledCommandFor(ProgramDirectory(), [](const QString &name) {
        return QFileInfo(name).canonicalFilePath();
    });
    return command;
}

bool RunsInstalled() {
    return !InstalledCommand().isEmpty();
}

QString DataDirectory() {
    const QString programDir = ProgramDirectory();
    if (programDir.isEmpty())
        return {};
    const bool installed = RunsInstalled();
    const QString folder = DataFolderFor(programDir, installed, DataHome());
    if (installed)
        MakeUserFolder(folder);
    return folder;
}

QString LaunchCommand() {
    if (RunsInstalled())
        return InstalledCommand();
    return PathFromBytes(ProgramFileName());
}

} // namespace wfw
