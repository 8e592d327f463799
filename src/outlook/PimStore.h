// The folder of standard contact and calendar files that plays Outlook's store.
#pragma once

#include <QString>
#include <QStringList>

namespace wfw {

// WIEGENFESTWACHT_PIM_DIR, else $XDG_DATA_HOME/wiegenfestwacht/pim.
QString PimStoreRoot();

// Outlook's item types of a folder, as its DefaultItemType reports them.
enum PimItemType { kPimMailItems = 0, kPimAppointmentItems = 1, kPimContactItems = 2 };

// What a folder of the store holds: its sub-folders and its item files, each in name
// order. Hidden entries (a leading dot) belong to the syncing programs and are left out.
struct PimFolderListing {
    QStringList subfolders; // full paths
    QStringList calendarFiles;
    QStringList contactFiles;
    // A folder with .ics files is a calendar, else one with .vcf files a contacts folder.
    int ItemType() const {
        return !calendarFiles.isEmpty()  ? kPimAppointmentItems
               : !contactFiles.isEmpty() ? kPimContactItems
                                         : kPimMailItems;
    }
};

PimFolderListing ListPimFolder(const QString &path);

} // namespace wfw
