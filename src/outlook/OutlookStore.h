// SPDX-License-Identifier: GPL-3.0-or-later
// The state behind one Outlook connection: the store's folders and items, read once.
#pragma once

#include "icalvcard/CalendarEvents.h"
#include "icalvcard/CalendarRecurrence.h"
#include "icalvcard/ContactCard.h"
#include "outlook/PimStore.h"

#include <QDateTime>
#include <QHash>
#include <QPair>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace wfw {

// One contact: where its card stands and what it holds.
struct ContactEntry {
    QString file;
    int cardIndex = 0; // among the cards of the file
    QString uid;       // to find the card again when saving
    QString cardText;  // the card's lines as read, to tell whether it changed since
    ContactFields fields;
};
using ContactRef = std::shared_ptr<ContactEntry>;

// The contact's name as address books show it; a card that names nobody is named by its file
// (without ".vcf").
QString ShownContactName(const ContactEntry &contact);

// The contacts of a folder one at a time.
class ContactStream {
  public:
    virtual ~ContactStream() = default;
    // The next contact; nothing after the last.
    virtual ContactRef Next() = 0;
};

// Contacts held anyway, handed out in turn.
std::unique_ptr<ContactStream> HandOutContacts(std::vector<ContactRef> contacts);

// A card file being read a piece at a time.
class CardFileReading;

// One appointment: a single event, or a repeating one at its first occurrence from the
// store's day on (within a year).
struct AppointmentEntry {
    QDateTime start; // local time; 00:00 of its day for an all-day event
    QDateTime end;
    QString subject;
    QString location;
    bool allDay = false;
};

class OutlookStore {
  public:
    OutlookStore(QString root, QDateTime notBefore)
        : root_(std::move(root)), notBefore_(std::move(notBefore)) {}

    const QString &Root() const { return root_; }
    const PimFolderListing &Listing(const QString &folder);
    // The first folder that holds items of that type, depth first in name order; empty when
    // none.
    QString FirstFolderOfType(int itemType);
    const std::vector<ContactRef> &Contacts(const QString &folder);
    // The folder's contacts in the same order, read as they are asked for and not kept
    // (unless Contacts already holds them): the reminder goes through a folder of a million
    // cards with the memory of one. A file that cannot be read on is noted as skipped; the
    // contacts it gave before stay given.
    std::unique_ptr<ContactStream> StreamContacts(const QString &folder);
    const std::vector<AppointmentEntry> &Appointments(const QString &folder);
    // The card and calendar files that could not be read, each once, with the reason in
    // German; their folders show the other files' items.
    const QStringList &SkippedFiles() const { return skippedFiles_; }
    // The repeating events of the calendar files left out so far, since the search for
    // their occurrences ended at the store's bounds: in reading order, kLeftOutEventsKept
    // of them at most (SkippedFiles names each file's count).
    const std::vector<LeftOutEvent> &LeftOutEvents() const { return leftOutEvents_; }

    // Writes the contact's gender into its card, changing nothing else in the file. A card
    // that already has that gender is not written. Throws AutomationError with a German
    // message, the file then as it was: when the card has gone from its file, has changed
    // since it was read, or cannot be written.
    void SaveGender(ContactEntry &contact, const QString &gender);

    // What names a contact for good: its card file and its UID (a card without UID: its
    // place in the file), whatever else is added to or removed from the folder meanwhile.
    static QString EntryId(const ContactEntry &contact);
    // The contact of an entry id, read afresh from its file; throws AutomationError when it
    // is no longer there.
    ContactRef ContactFromEntryId(const QString &entryId);

  private:
    QString FirstFolderOfType(const QString &folder, int itemType);
    // A card file opened for reading, or nothing after noting it as skipped.
    std::unique_ptr<CardFileReading> OpenCardFile(const QString &file);
    // Adds the contacts of the reading's next piece to into; false at the file's end, and
    // after noting the file as skipped when it cannot be read on.
    bool ReadCardPiece(CardFileReading &reading, std::vector<ContactRef> &into);
    // Runs read; false after noting the file it could not read as skipped.
    bool ReadOrNote(const std::function<void()> &read);
    // Appends the appointments of one calendar file; false (some may have been appended)
    // after noting it as skipped when it could not be read.
    bool ReadCalendarFile(const QString &file, const QTimeZone &localZone,
                          const std::optional<CalendarSpan> &span,
                          std::vector<AppointmentEntry> &appointments);
    // Names a file that did not fit into the free memory as skipped.
    void NoteTooLarge(const QString &file);

    QString root_;
    QDateTime notBefore_;
    QHash<QString, PimFolderListing> listings_;
    // Which path stands for each real folder (device and inode): a folder reached again
    // through a link is no sub-folder a second time, so that link loops end.
    QHash<QPair<quint64, quint64>, QString> folderPaths_;
    QStringList skippedFiles_;
    // One allowance for the repetitions of all calendar files: a store of a thousand
    // files of hostile rules holds the reminder up no longer than one such file.
    RecurrenceBudget repetitionBudget_;
    std::vector<LeftOutEvent> leftOutEvents_;
    QHash<QString, std::vector<ContactRef>> contacts_;
    QHash<QString, std::vector<AppointmentEntry>> appointments_;
};

} // namespace wfw
