// SPDX-License-Identifier: GPL-3.0-or-later
// Shortcuts as XDG desktop entries: the autostart entry and the desktop launcher.
#pragma once

#include <QString>
#include <QStringList>

namespace wfw {

// Writes a desktop entry that starts target with the arguments in the working folder:
// Name is the link file's base name, Comment the description (left out where it would
// only repeat the name), Icon the icon file where there is one. UTF-8, lines ending in LF,
// written atomically: a failed write leaves an old entry whole. The link file's folder
// must exist. False when the entry could not be written; problem then says why, in German.
bool CreateShellLink(const QString &target, const QString &linkFile, const QString &description,
                     const QStringList &arguments, const QString &workingFolder,
                     const QString &iconFile = QString(), QString *problem = nullptr);

// A desktop entry as read back.
struct ShellLink {
    bool success = false;     // the file was read and holds a command to start
    bool switchedOff = false; // the session's settings switched it off (Hidden, or GNOME's
                              // X-GNOME-Autostart-enabled=false)
    QString target;           // the program, the command's first word
    QStringList arguments;    // the words after it
    QString workingFolder;
    QString description; // Comment, or Name where the entry has none
    QString iconPath;    // the target where the entry names no icon
};

// Reads the [Desktop Entry] group of a desktop entry, also one that a person or a desktop's
// session settings wrote: blanks around "=", comments, other groups, CR LF, single quotes
// and quotes inside a word, field codes (dropped, as for a start without files).
ShellLink ReadShellLink(const QString &linkFile);

// A launcher on the desktop is started by file managers only when it is executable, and
// by some (GNOME's desktop) only when it is also marked trusted: sets the execute bits
// and, where gio is installed, the trusted mark; a failure of gio changes nothing.
void MarkLauncherTrusted(const QString &linkFile);

// The quoting of one word of the command (Exec) as desktop entries ask: a word with a
// reserved character in double quotes, '"', '`', '$' and '\' in them escaped, '%' as "%%".
QString QuoteExecArgument(const QString &argument);
// The words of a command value (after the value's own escapes are undone); false when a
// quote is left open.
bool SplitExecValue(const QString &exec, QStringList &words);

// The escapes of a desktop entry's string values: "\\", "\n", "\t", "\r", "\s" for a
// leading blank. Undoing them keeps an unknown escape as it stands, so that a hand-written
// "\$" reaches the command's own quoting.
QString EscapeDesktopValue(const QString &value);
QString UnescapeDesktopValue(const QString &value);

} // namespace wfw
