// SPDX-License-Identifier: GPL-3.0-or-later
// The user's special folders (documents, desktop, autostart) from the XDG user directories.
#pragma once

#include <QString>

namespace wfw {

struct ShellFolder {
    bool keyOpened = false; // the user's folder settings could be read
    QString folder;         // empty when the setting is missing
};

// The folder of a Windows-style shell folder name: "Personal" is XDG_DOCUMENTS_DIR and
// "Desktop" is XDG_DESKTOP_DIR from $XDG_CONFIG_HOME/user-dirs.dirs, "StartUp" is the
// autostart folder $XDG_CONFIG_HOME/autostart. Without the settings file the result is
// (false, empty) for the first two; another name gives an empty folder.
ShellFolder ReadShellFolder(const QString &valueName);

// One setting of a user-dirs.dirs text (lines NAME="value", "$HOME" expanded); empty
// when absent.
QString UserDirsValue(const QString &fileText, const QString &key, const QString &home);

// The user's folder for the program's own data files: $XDG_DATA_HOME, else ~/.local/share.
QString DataHome();

// Makes the folder and every missing folder above it with mode 0700, as the XDG base
// directory rules ask of a folder that was not there; one that exists keeps its mode.
// True when the folder is there afterwards.
bool MakeUserFolder(const QString &path);

} // namespace wfw
