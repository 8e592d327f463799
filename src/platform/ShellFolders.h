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

} // namespace wfw
