// Where the program lives, and where it keeps the user's list files and printable lists.
#pragma once

#include "common/ProgramPart.h"

#include <QByteArray>
#include <QString>

namespace wfw {

// The program folder with a trailing separator, as a name that the file functions of
// common/FileSystem turn back into the same bytes (a name that is not UTF-8 included);
// empty when the folder cannot be found, never the current folder.
QString ProgramDirectory();

// Where an installation puts the program (<prefix>/lib/wiegenfestwacht/) and the command
// that starts it there (<prefix>/bin/wiegenfestwacht), as the build was configured.
QString InstalledProgramDirectory();
QString InstalledCommand();

// The one rule for the user's files: the program in its installed folder keeps them in the
// user's data folder, dataHome + "/wiegenfestwacht/"; a program anywhere else (an unpacked
// folder: the build folder, a copy the user made) keeps them beside itself. Both folders
// are compared as the file system resolves them, with trailing separators.
bool IsInstalledFolder(const QString &programDir, const QString &installedDir);
QString DataFolderFor(const QString &programDir, bool installed, const QString &dataHome);

// True when this process runs the installed program.
bool RunsInstalled();

// This process's folder of the list files and printable lists, with a trailing separator.
// The installed program makes its data folder (mode 0700) where it is missing; a folder
// that cannot be made is reported by the first write into it. Empty when the program
// folder cannot be found.
QString DataDirectory();

// What an autostart entry or a launcher starts: the installed command, or the program
// file of an unpacked folder.
QString LaunchCommand();

} // namespace wfw
