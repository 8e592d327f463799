// SPDX-License-Identifier: GPL-3.0-or-later
// The folder of standard contact and calendar files that plays Outlook's store.
#include "outlook/PimStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <dirent.h>

namespace wfw {

QString PimStoreRoot() {
    const QString configured = qEnvironmentVariable("WIEGENFESTWACHT_PIM_DIR");
    if (!configured.isEmpty())
        return configured;
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QLatin1String("/.local/share");
    return dataHome + QLatin1String("/wiegenfestwacht/pim");
}

PimFolderListing ListPimFolder(const QString &path) {
    // The folder is read with readdir: the entry types come with the names, so the tens of
    // thousands of files of a synced calendar need no stat each.
    PimFolderListing listing;
    const QString prefix = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
    DIR *dir = ::opendir(QFile::encodeName(path).constData());
    if (!dir)
        return listing;
    QStringList folders, calendars, contacts;
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue; // hidden: the syncing programs' own
        const QString name = QFile::decodeName(entry->d_name);
        bool isDir = entry->d_type == DT_DIR;
        bool isFile = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            const QFileInfo info(prefix + name);
            isDir = info.isDir();
            isFile = info.isFile();
        }
        if (isDir)
            folders << name;
        else if (isFile && name.endsWith(QLatin1String(".ics"), Qt::CaseInsensitive))
            calendars << name;
        else if (isFile && name.endsWith(QLatin1String(".vcf"), Qt::CaseInsensitive))
            contacts << name;
    }
    ::closedir(dir);
    for (QStringList *names : {&folders, &calendars, &contacts}) {
        names->sort();
        for (QString &name : *names)
            name.prepend(prefix);
    }
    listing.subfolders = std::move(folders);
    listing.calendarFiles = std::move(calendars);
    listing.contactFiles = std::move(contacts);
    return listing;
}

} // namespace wfw
