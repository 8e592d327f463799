// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program lives, and where it keeps the user's list files and printable lists.
#pragma once

#include "common/ProgramPart.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace wfw {

// The program folder with a trailing separator, as a name that the file functions of
// common/FileSystem turn back into the same bytes (a name that is not UTF-8 included);
// empty when the folder cannot be found, never the current folder.
QString ProgramDirectory();

// An installation into any prefix P puts the program into P/lib/wiegenfestwacht/ and the
// command that starts it, a link to the program file, at P/bin/wiegenfestwacht. Whether a
// program folder is such an installation is decided from where it lies, not from the prefix
// the build was configured for: its folder is <P>/lib/wiegenfestwacht/ and <P>/bin/
// wiegenfestwacht leads to its program file. The command of such a folder, else empty.
// resolve gives the real file a name leads to (empty where there is none).
QString InstalledCommandFor(const QString &programDir,
                            const std::function<QString(const QString &)> &resolve);

// The one rule for the user's files: the installed program keeps them in the user's data
// folder, dataHome + "/wiegenfestwacht/"; a program anywhere else (an unpacked folder: the
// build folder, a copy the user made) keeps them beside itself.
QString DataFolderFor(const QString &programDir, bool installed, const QString &dataHome);

// True when this process runs an installed program, and the command that starts it.
bool RunsInstalled();
QString InstalledCommand();

// This process's folder of the list files and printable lists, with a trailing separator.
// The installed program makes its data folder (mode 0700) where it is missing; a folder
// that cannot be made is reported by the first write into it. Empty when the program
// folder cannot be found.
QString DataDirectory();

// What an autostart entry or a launcher starts: the installed command, or the program
// file of an unpacked folder.
QString LaunchCommand();

} // namespace wfw
