// SPDX-License-Identifier: GPL-3.0-or-later
// What the automation objects read their folders and items from: the folder store of
// contact and calendar files, or the desktop's address book service.
#pragma once

#include "outlook/OutlookStore.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace wfw {

// Folders are named by keys of the store's own making; the empty key is a folder without
// items (the default folder of a store that has none).
class ItemStore {
  public:
    virtual ~ItemStore() = default;

    virtual QStringList TopFolders() = 0;
    virtual QStringList Subfolders(const QString &folder) = 0;
    virtual QString FolderName(const QString &folder) = 0;
    // olContactItem, olAppointmentItem, or olMailItem for a folder of neither.
    virtual int FolderItemType(const QString &folder) = 0;
    // The folder Outlook opens for olContactItem or olAppointmentItem; empty when none. It may
    // hold the other kind too (a folder of the folder store with .vcf and .ics files): opened
    // as the default folder of one kind, it shows the items of that kind.
    virtual QString DefaultFolder(int itemType) = 0;

    virtual const std::vector<ContactRef> &Contacts(const QString &folder) = 0;
    // The same contacts one at a time, for a reader that goes through them once.
    virtual std::unique_ptr<ContactStream> StreamContacts(const QString &folder);
    virtual const std::vector<AppointmentEntry> &Appointments(const QString &folder) = 0;
    // What could not be read and was passed over (item files, address books, calendars),
    // each once with its German reason.
    virtual QStringList SkippedFiles() const { return {}; }

    // The contact's name as address books show it: its formatted name, given and family name
    // or organisation; a store may name one without any by where it keeps it.
    virtual QString ShownName(const ContactEntry &contact) {
        return ContactDisplayName(contact.fields);
    }

    // Writes the contact's gender into the store, every other field as it was; throws
    // AutomationError with a German message when the contact has gone or changed since it
    // was read, or cannot be written.
    virtual void SaveGender(ContactEntry &contact, const QString &gender) = 0;
    // What names a contact for good; the contact of it, read afresh (AutomationError when
    // it is no longer there).
    virtual QString EntryId(const ContactEntry &contact) = 0;
    virtual ContactRef ContactFromEntryId(const QString &entryId) = 0;
};

using StoreRef = std::shared_ptr<ItemStore>;

// The folder store of files behind the same interface.
StoreRef MakeFileItemStore(std::shared_ptr<OutlookStore> store);

} // namespace wfw
