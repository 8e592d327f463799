// SPDX-License-Identifier: GPL-3.0-or-later
// The automation objects of the store: folders, collections, contacts and appointments.
#include "outlook/OutlookObjects.h"

#include "outlook/OutlookConstants.h"

namespace wfw {
namespace {

bool Is(const QString &member, const char *name) {
    return member == QLatin1String(name);
}

// Entry i of a collection of count entries, counted from 1.
int CheckedIndex(const Variant &index, int count) {
    const int i = index.ToInt();
    if (i < 1 || i > count)
        throw AutomationError(
            QStringLiteral("Der Index %1 liegt außerhalb des gültigen Bereichs 1..%2")
                .arg(i)
                .arg(count));
    return i;
}

// Read-only members answer Get and Call alike; setting one is an error.
void RejectSet(const QString &member, AutomationObject::Access access) {
    if (access == AutomationObject::Access::Set)
        throw AutomationError(
            QStringLiteral("Die Eigenschaft %1 kann nicht gesetzt werden").arg(member));
}

class ContactObject : public AutomationObject {
  public:
    ContactObject(StoreRef store, ContactRef contact)
        : store_(std::move(store)), contact_(std::move(contact)) {}

  protected:
    Variant Invoke(const QString &member, Access access, const VariantList &args) override {
        const ContactFields &fields = contact_->fields;
        if (Is(member, "gender")) {
            if (access != Access::Set)
                return pendingGender_.isEmpty() ? fields.gender : pendingGender_;
            const QString gender = Arg(args, 0, member).ToText().trimmed();
            if (gender != QLatin1String("0") && gender != QLatin1String("1") &&
                gender != QLatin1String("2"))
                throw AutomationError(QStringLiteral("Ungültiges Geschlecht: %1").arg(gender));
            pendingGender_ = gender;
            return {};
        }
        RejectSet(member, access);
        if (Is(member, "save")) {
            // The store decides whether the card needs writing: the gender read may be
            // older than the card.
            if (!pendingGender_.isEmpty())
                store_->SaveGender(*contact_, pendingGender_);
            pendingGender_.clear();
            return {};
        }
        if (Is(member, "class"))
            return olContact;
        if (Is(member, "entryid"))
            return store_->EntryId(*contact_);
        if (Is(member, "fullname"))
            return fields.fullName;
        if (Is(member, "firstname"))
            return fields.firstName;
        if (Is(member, "lastname"))
            return fields.lastName;
        if (Is(member, "title"))
            return fields.title;
        if (Is(member, "companyname"))
            return fields.companyName;
        if (Is(member, "hometelephonenumber"))
            return fields.homePhone;
        if (Is(member, "businesstelephonenumber"))
            return fields.businessPhone;
        if (Is(member, "mobiletelephonenumber"))
            return fields.mobilePhone;
        if (Is(member, "email1address"))
            return fields.email;
        // The name the contact is filed under, as address books show it.
        if (Is(member, "fileas"))
            return store_->ShownName(*contact_);
        if (Is(member, "birthday"))
            return QDateTime(fields.birthday, QTime(0, 0));
        // Not in Outlook's model: what the check of the lists names.
        if (Is(member, "unreadablebirthday"))
            return fields.unreadableBirthday;
        if (Is(member, "sourcefile"))
            return contact_->file;
        UnknownMember(member);
    }

  private:
    StoreRef store_;
    ContactRef contact_;
    QString pendingGender_; // set but not yet saved
};

class AppointmentObject : public AutomationObject {
  public:
    explicit AppointmentObject(const AppointmentEntry &appointment) : event_(appointment) {}

  protected:
    Variant Invoke(const QString &member, Access access, const VariantList &) override {
        RejectSet(member, access);
        if (Is(member, "class"))
            return olAppointment;
        if (Is(member, "start"))
            return event_.start;
        if (Is(member, "end"))
            return event_.end;
        if (Is(member, "subject"))
            return event_.subject;
        if (Is(member, "location"))
            return event_.location;
        if (Is(member, "alldayevent"))
            return event_.allDay ? 1 : 0;
        UnknownMember(member);
    }

  private:
    AppointmentEntry event_;
};

// The items of a folder of one kind: its contacts or its appointments.
class ItemsObject : public AutomationObject {
  public:
    ItemsObject(StoreRef store, QString folder, int itemType)
        : store_(std::move(store)), folder_(std::move(folder)), itemType_(itemType) {}

    int Count() const {
        if (itemType_ == olContactItem)
            return int(store_->Contacts(folder_).size());
        if (itemType_ == olAppointmentItem)
            return int(store_->Appointments(folder_).size());
        return 0;
    }

    ObjectRef Item(const Variant &index) const {
        const int i = CheckedIndex(index, Count()) - 1;
        if (itemType_ == olContactItem)
            return std::make_shared<ContactObject>(store_, store_->Contacts(folder_).at(size_t(i)));
        return std::make_shared<AppointmentObject>(store_->Appointments(folder_).at(size_t(i)));
    }

    // The item after the one GetNext or GetFirst gave last; nothing after the last. A
    // folder's contacts are read as they are asked for, not held.
    Variant NextItem() {
        if (itemType_ == olContactItem) {
            if (!contacts_)
                contacts_ = store_->StreamContacts(folder_);
            if (ContactRef contact = contacts_->Next())
                return ObjectRef(std::make_shared<ContactObject>(store_, std::move(contact)));
            return {};
        }
        if (itemType_ == olAppointmentItem && next_ < int(store_->Appointments(folder_).size()))
            return ObjectRef(std::make_shared<AppointmentObject>(
                store_->Appointments(folder_).at(size_t(next_++))));
        return {};
    }

  protected:
    Variant Invoke(const QString &member, Access access, const VariantList &args) override {
        RejectSet(member, access);
        if (Is(member, "count"))
            return Count();
        if (Is(member, "item"))
            return Item(Arg(args, 0, member));
        if (Is(member, "getfirst")) {
            contacts_.reset();
            next_ = 0;
            return NextItem();
        }
        if (Is(member, "getnext"))
            return NextItem();
        UnknownMember(member);
    }

  private:
    StoreRef store_;
    QString folder_;
    int itemType_;
    std::unique_ptr<ContactStream> contacts_;
    int next_ = 0; // of the appointments
};

// A list of folders: the store's top folders or a folder's sub-folders.
class FoldersObject : public AutomationObject {
  public:
    FoldersObject(StoreRef store, QStringList paths)
        : store_(std::move(store)), paths_(std::move(paths)) {}

  protected:
    Variant Invoke(const QString &member, Access access, const VariantList &args) override {
        RejectSet(member, access);
        if (Is(member, "count"))
            return int(paths_.size());
        if (Is(member, "item")) {
            const int i = CheckedIndex(Arg(args, 0, member), int(paths_.size()));
            return MakeFolderObject(store_, paths_.at(i - 1));
        }
        UnknownMember(member);
    }

  private:
    StoreRef store_;
    QStringList paths_;
};

class FolderObject : public AutomationObject {
  public:
    FolderObject(StoreRef store, QString path, int itemType)
        : store_(std::move(store)), path_(std::move(path)), itemType_(itemType) {}

  protected:
    Variant Invoke(const QString &member, Access access, const VariantList &args) override {
        RejectSet(member, access);
        if (Is(member, "items")) {
            auto items = std::make_shared<ItemsObject>(store_, path_, itemType_);
            // Items with an index is the item itself.
            if (!args.empty())
                return items->Item(args.front());
            return ObjectRef(items);
        }
        if (Is(member, "folders"))
            return ObjectRef(std::make_shared<FoldersObject>(store_, store_->Subfolders(path_)));
        if (Is(member, "defaultitemtype"))
            return itemType_;
        if (Is(member, "name"))
            return store_->FolderName(path_);
        if (Is(member, "class"))
            return olFolder;
        UnknownMember(member);
    }

  private:
    StoreRef store_;
    QString path_;
    int itemType_;
};

class NamespaceObject : public AutomationObject {
  public:
    explicit NamespaceObject(StoreRef store) : store_(std::move(store)) {}

  protected:
    Variant Invoke(const QString &member, Access access, const VariantList &args) override {
        RejectSet(member, access);
        if (Is(member, "folders"))
            return ObjectRef(std::make_shared<FoldersObject>(store_, store_->TopFolders()));
        // Not Outlook's: the files of the store that could not be read, one a line.
        if (Is(member, "skippedfiles"))
            return store_->SkippedFiles().join(QLatin1Char('\n'));
        if (Is(member, "getitemfromid"))
            return ObjectRef(std::make_shared<ContactObject>(
                store_, store_->ContactFromEntryId(Arg(args, 0, member).ToText())));
        if (Is(member, "getdefaultfolder")) {
            const int kind = Arg(args, 0, member).ToInt();
            int itemType = olMailItem;
            if (kind == olFolderContacts)
                itemType = olContactItem;
            else if (kind == olFolderCalendar)
                itemType = olAppointmentItem;
            else
                throw AutomationError(QStringLiteral("Unbekannter Standardordner: %1").arg(kind));
            // Like Outlook, the store always has its default folders: without one it is empty.
            // The folder shows the items of the kind asked for, whatever else it holds.
            return ObjectRef(
                std::make_shared<FolderObject>(store_, store_->DefaultFolder(itemType), itemType));
        }
        UnknownMember(member);
    }

  private:
    StoreRef store_;
};

} // namespace

ObjectRef MakeNamespaceObject(StoreRef store) {
    return std::make_shared<NamespaceObject>(std::move(store));
}

ObjectRef MakeFolderObject(StoreRef store, QString path) {
    const int itemType = store->FolderItemType(path);
    return std::make_shared<FolderObject>(std::move(store), std::move(path), itemType);
}

} // namespace wfw
