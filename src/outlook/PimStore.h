// SPDX-License-Identifier: GPL-3.0-or-later
// The folder of standard contact and calendar files that plays Outlook's store.
#pragma once

#include "outlook/OutlookConstants.h"

#include <QString>
#include <QStringList>

namespace wfw {

// WIEGENFESTWACHT_PIM_DIR, else $XDG_DATA_HOME/wiegenfestwacht/pim.
QString PimStoreRoot();

// What a folder of the store holds: its sub-folders and its item files, each in name
// order. Hidden entries (a leading dot) belong to the syncing programs and are left out.
struct PimFolderListing {
    QStringList subfolders; // full paths
    QStringList calendarFiles;
    QStringList contactFiles;
    // A folder with .ics files is a calendar, else one with .vcf files a contacts folder.
    // Its .vcf files give contacts all the same: Holds tells what it has of each kind.
    OlItemType ItemType() const {
        return !calendarFiles.isEmpty()  ? olAppointmentItem
               : !contactFiles.isEmpty() ? olContactItem
                                         : olMailItem;
    }
    bool Holds(int itemType) const {
        return itemType == olAppointmentItem ? !calendarFiles.isEmpty()
               : itemType == olContactItem   ? !contactFiles.isEmpty()
                                             : false;
    }
};

PimFolderListing ListPimFolder(const QString &path);

} // namespace wfw
