// SPDX-License-Identifier: GPL-3.0-or-later
// What the automation objects read their folders and items from.
#include "outlook/ItemStore.h"

#include <QFileInfo>

namespace wfw {
namespace {

// The folder store: folders are paths, the default folders the first of their item type.
class FileItemStore : public ItemStore {
  public:
    explicit FileItemStore(std::shared_ptr<OutlookStore> store) : store_(std::move(store)) {}

    // The root itself is not listed, only its direct subfolders; deeper ones are reached by
    // passing a returned path to Subfolders().
    QStringList TopFolders() override { return store_->Listing(store_->Root()).subfolders; }
    QStringList Subfolders(const QString &folder) override {
        return store_->Listing(folder).subfolders;
    }
    // The last part of the path, taken from the string alone; a path ending in a slash would give
    // an empty name.
    QString FolderName(const QString &folder) override { return QFileInfo(folder).fileName(); }
    int FolderItemType(const QString &folder) override {
        return store_->Listing(folder).ItemType();
    }
    QString DefaultFolder(int itemType) override { return store_->FirstFolderOfType(itemType); }
    const std::vector<ContactRef> &Contacts(const QString &folder) override {
        return store_->Contacts(folder);
    }
    // Replaces the base version, which would have Contacts() build the folder's whole list before
    // the first contact is handed out.
    std::unique_ptr<ContactStream> StreamContacts(const QString &folder) override {
        return store_->StreamContacts(folder);
    }
    const std::vector<AppointmentEntry> &Appointments(const QString &folder) override {
        return store_->Appointments(folder);
    }
    QStringList SkippedFiles() const override { return store_->SkippedFiles(); }
    // Takes the whole entry, where the base version sees only its fields, so the name can also
    // depend on where the contact is kept.
    QString ShownName(const ContactEntry &contact) override { return ShownContactName(contact); }
    void SaveGender(ContactEntry &contact, const QString &gender) override {
        store_->SaveGender(contact, gender);
    }
    QString EntryId(const ContactEntry &contact) override { return OutlookStore::EntryId(contact); }
    ContactRef ContactFromEntryId(const QString &entryId) override {
        return store_->ContactFromEntryId(entryId);
    }

  private:
    std::shared_ptr<OutlookStore> store_;
};

} // namespace

// Fallback for stores without a stream of their own, such as EdsStore: the folder is read
// completely first, and a read failure that Contacts() turns into an empty list gives no contacts
// here either.
std::unique_ptr<ContactStream> ItemStore::StreamContacts(const QString &folder) {
    return HandOutContacts(Contacts(folder));
}

// The store must not be null, since most calls dereference it unchecked.
StoreRef MakeFileItemStore(std::shared_ptr<OutlookStore> store) {
    return std::make_shared<FileItemStore>(std::move(store));
}

} // namespace wfw
