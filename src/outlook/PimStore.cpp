// The folder of standard contact and calendar files that plays Outlook's store.
#include "outlook/PimStore.h"

#include <QDir>
#include <QtGlobal>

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
    PimFolderListing listing;
    const QDir dir(path);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName().startsWith(QLatin1Char('.')))
            continue;
        if (entry.isDir())
            listing.subfolders << entry.absoluteFilePath();
        else if (entry.suffix().compare(QLatin1String("ics"), Qt::CaseInsensitive) == 0)
            listing.calendarFiles << entry.absoluteFilePath();
        else if (entry.suffix().compare(QLatin1String("vcf"), Qt::CaseInsensitive) == 0)
            listing.contactFiles << entry.absoluteFilePath();
    }
    return listing;
}

} // namespace wfw
