// Where the program lives, and where it keeps the user's list files and printable lists.
#include "platform/ProgramInfo.h"

#include "common/FileSystem.h"
#include "common/TextHelpers.h"
#include "platform/ShellFolders.h"

#include <QFileInfo>

namespace wfw {
namespace {

// The real folder of a name, with a trailing separator; empty when it does not exist.
QString ResolvedFolder(const QString &folder) {
    const QString resolved = QFileInfo(folder).canonicalFilePath();
    return resolved.isEmpty() ? QString() : WithTrailingSlash(resolved);
}

} // namespace

QString ProgramDirectory() {
    static const QString directory = PathFromBytes(ProgramFolderName());
    return directory;
}

QString InstalledProgramDirectory() {
    return QStringLiteral(WFW_INSTALLED_PROGRAM_DIR "/");
}

QString InstalledCommand() {
    return QStringLiteral(WFW_INSTALLED_COMMAND);
}

bool IsInstalledFolder(const QString &programDir, const QString &installedDir) {
    return !programDir.isEmpty() && programDir == installedDir;
}

QString DataFolderFor(const QString &programDir, bool installed, const QString &dataHome) {
    if (!installed)
        return programDir;
    return WithTrailingSlash(dataHome) + QStringLiteral("wiegenfestwacht/");
}

bool RunsInstalled() {
    // The install folder may be reached through links (/lib to /usr/lib): compared as the
    // file system resolves it, as /proc/self/exe names the program.
    static const bool installed =
        IsInstalledFolder(ProgramDirectory(), ResolvedFolder(InstalledProgramDirectory()));
    return installed;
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
