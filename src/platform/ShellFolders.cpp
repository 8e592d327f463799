// SPDX-License-Identifier: GPL-3.0-or-later
// The user's special folders (documents, desktop, autostart) from the XDG user directories.
#include "platform/ShellFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <sys/stat.h>

namespace wfw {
namespace {

// Finds the user's folders from the XDG variables and the user-dirs.dirs file, and makes missing
// ones. ReadShellFolder answers "StartUp" from ConfigHome alone; for other names it opens the
// file, and UserDirsValue picks out and unescapes one setting. A variable that is empty or holds a
// relative path gives way to the default under the home folder.
QString ConfigHome() {
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!configHome.isEmpty() && QDir::isAbsolutePath(configHome))
        return configHome;
    return QDir::homePath() + QStringLiteral("/.config");
}

} // namespace

QString DataHome() {
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (!dataHome.isEmpty() && QDir::isAbsolutePath(dataHome))
        return dataHome;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

bool MakeUserFolder(const QString &path) {
    if (path.isEmpty())
        return false;
    // Cleaning drops a trailing slash; with "/a/b/" the parent below would come out as "/a/b"
    // instead of "/a".
    const QString folder = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(folder).isDir())
        return true;
    const QString parent = QFileInfo(folder).path();
    if (parent != folder && !MakeUserFolder(parent))
        return false;
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) == 0)
        return true;
    // Another process may have made the folder since the check above. EEXIST alone is not enough,
    // since a plain file of that name gives it too.
    return errno == EEXIST && QFileInfo(folder).isDir();
}

QString UserDirsValue(const QString &fileText, const QString &key, const QString &home) {
    const QString prefix = key + QLatin1Char('=');
    const QStringList lines = fileText.split(QLatin1Char('\n'));
    for (const QString &rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (!line.startsWith(prefix))
            continue;
        QString value = line.mid(prefix.size());
        // The length check keeps a single quote mark from counting as both the opening and the
        // closing one.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) &&
            value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        // The file escapes '"', '\\', '$' and '`' with a backslash.
        QString unescaped;
        for (qsizetype i = 0; i < value.size(); ++i) {
            // The escaped character is copied without a look at "$HOME", so "\$HOME" stays the
            // literal text "$HOME". A backslash at the very end is kept.
            if (value.at(i) == QLatin1Char('\\') && i + 1 < value.size())
                ++i;
            else if (value.mid(i).startsWith(QLatin1String("$HOME")) &&
                     (i + 5 == value.size() || value.at(i + 5) == QLatin1Char('/'))) {
                // Only the whole name counts: with home "/home/u", "$HOME/Musik" becomes
                // "/home/u/Musik", while "$HOMES" stays as it is.
                unescaped += home;
                i += 4;
                continue;
            }
            unescaped += value.at(i);
        }
        return unescaped;
    }
    return {};
}

ShellFolder ReadShellFolder(const QString &valueName) {
    if (valueName == QLatin1String("StartUp"))
        return {true, ConfigHome() + QStringLiteral("/autostart")};
    QFile file(ConfigHome() + QStringLiteral("/user-dirs.dirs"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    QString key;
    if (valueName == QLatin1String("Personal"))
        key = QStringLiteral("XDG_DOCUMENTS_DIR");
    else if (valueName == QLatin1String("Desktop"))
        key = QStringLiteral("XDG_DESKTOP_DIR");
    if (key.isEmpty())
        return {true, {}};
    return {true, UserDirsValue(text, key, QDir::homePath())};
}

} // namespace wfw
