// SPDX-License-Identifier: GPL-3.0-or-later
// A scripted Outlook object model for the readers' tests, with faults where a test wants them.
#pragma once

#include "outlook/Automation.h"
#include "outlook/Outlook.h"

#include <QDateTime>
#include <functional>
#include <map>

namespace wfw::fake {

// Lets tests script an object model in memory and run the readers against it. An Object keeps a
// function for each member under its lowercase name, and Invoke looks the name up as it arrives
// and runs that function. The functions below build on this: Folder wraps items and sub-folders in
// Collections, Application hands out the namespace, and ScopedModel makes that application the one
// the readers get. A ScopedModel therefore has to exist before a reader is called and outlive the
// call.
class Object : public AutomationObject {
  public:
    using Member = std::function<Variant(const VariantList &)>;

    // A second call with the same name replaces the first, in whatever letter case it is written.
    // Returning the object allows calls to be chained.
    Object &With(const QString &name, Member member) {
        members_[name.toLower()] = std::move(member);
        return *this;
    }
    Object &With(const QString &name, Variant value) {
        return With(name, [value](const VariantList &) { return value; });
    }
    // The member fails with an automation error carrying message.
    Object &Failing(const QString &name, const QString &message) {
        // Replaces a member set before, so a test can take a complete fake and break one member of
        // it.
        return With(name,
                    [message](const VariantList &) -> Variant { throw AutomationError(message); });
    }

  protected:
    // The kind of access is ignored: reading a property and calling a method of the same name run
    // the same function.
    Variant Invoke(const QString &member, Access, const VariantList &args) override {
        const auto it = members_.find(member);
        if (it == members_.end())
            UnknownMember(member);
        // Reached only with a member found; this relies on UnknownMember not returning, as the
        // iterator would otherwise be at the end.
        return it->second(args);
    }

  private:
    std::map<QString, Member> members_;
};

using ObjectPtr = std::shared_ptr<Object>;

inline ObjectPtr New() {
    return std::make_shared<Object>();
}

// Count and Item(i), counted from 1; beyond the count an error, as Outlook gives one.
// GetFirst and GetNext go through the entries in turn, then give nothing.
inline ObjectPtr Collection(std::vector<ObjectRef> entries) {
    auto collection = New();
    const int count = int(entries.size());
    collection->With(QStringLiteral("Count"), count);
    collection->With(QStringLiteral("Item"), [entries](const VariantList &args) -> Variant {
        const int i = args.at(0).ToInt();
        if (i < 1 || i > int(entries.size()))
            throw AutomationError(QStringLiteral("Index außerhalb des Bereichs"));
        // Item(1) is entries[0]; the check above has already ruled out 0 and negative numbers.
        return entries[size_t(i - 1)];
    });
    // The position is shared because the function below is copied into both GetFirst and GetNext,
    // and the copies must move the same counter. Two loops over one collection would disturb each
    // other.
    auto next = std::make_shared<size_t>(0);
    const auto nextEntry = [entries, next](const VariantList &) -> Variant {
        // The position moves only while entries are left, so further calls after the end keep
        // giving nothing.
        return *next < entries.size() ? Variant(entries[(*next)++]) : Variant();
    };
    collection->With(QStringLiteral("GetFirst"), [next, nextEntry](const VariantList &args) {
        *next = 0;
        return nextEntry(args);
    });
    collection->With(QStringLiteral("GetNext"), nextEntry);
    return collection;
}

inline ObjectPtr Contact(const QString &fullName, const QString &first, const QString &last,
                         const QString &gender, const QDate &birthday) {
    auto contact = New();
    // Class 40 marks a contact. FileAs is not set here, so a test that needs it has to add it.
    contact->With(QStringLiteral("Class"), 40)
        .With(QStringLiteral("Fullname"), fullName)
        .With(QStringLiteral("FirstName"), first)
        .With(QStringLiteral("LastName"), last)
        .With(QStringLiteral("Gender"), gender)
        .With(QStringLiteral("Birthday"), QDateTime(birthday, QTime(0, 0)));
    return contact;
}

inline ObjectPtr Appointment(const QDateTime &start, const QDateTime &end, const QString &subject,
                             const QString &location = {}, bool allDay = false) {
    auto item = New();
    // Class 26 marks an appointment; the all-day flag is given as -1, Automation's value for true.
    item->With(QStringLiteral("Class"), 26)
        .With(QStringLiteral("Start"), start)
        .With(QStringLiteral("End"), end)
        .With(QStringLiteral("Subject"), subject)
        .With(QStringLiteral("Location"), location)
        .With(QStringLiteral("AllDayEvent"), allDay ? -1 : 0);
    return item;
}

// A folder of the given item type with items and sub-folders; Items(j) gives item j.
inline ObjectPtr Folder(int defaultItemType, std::vector<ObjectRef> items,
                        std::vector<ObjectRef> subfolders = {}) {
    auto folder = New();
    ObjectRef collection = Collection(items);
    ObjectRef folders = Collection(std::move(subfolders));
    folder->With(QStringLiteral("DefaultItemType"), defaultItemType)
        .With(QStringLiteral("Folders"), folders)
        .With(QStringLiteral("Items"), [collection](const VariantList &args) -> Variant {
            // Without arguments Items is the collection itself; with an index it passes on to
            // Item, including its error for an index out of range.
            if (args.empty())
                return collection;
            return collection->Call(QStringLiteral("Item"), args);
        });
    return folder;
}

// The application whose "MAPI" namespace is mapi.
inline ObjectPtr Application(ObjectRef mapi) {
    auto application = New();
    // A request for a namespace other than "MAPI" fails, so a wrong name does not go unnoticed.
    application->With(QStringLiteral("GetNameSpace"), [mapi](const VariantList &args) -> Variant {
        if (args.at(0).ToText() != QLatin1String("MAPI"))
            throw AutomationError(QStringLiteral("falscher Namensraum"));
        return mapi;
    });
    return application;
}

// Puts an application over mapi behind "Outlook.Application" while it lives.
class ScopedModel {
  public:
    explicit ScopedModel(ObjectRef mapi)
        : factory_([application = ObjectRef(Application(std::move(mapi)))](const QDate &) {
              return application;
          }) {}

  private:
    ScopedOutlookFactory factory_;
};

} // namespace wfw::fake
