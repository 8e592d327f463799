// SPDX-License-Identifier: GPL-3.0-or-later
// The state behind one Outlook connection: the store's folders and items, read once.
#include "outlook/OutlookStore.h"

#include "common/FileSystem.h"
#include "common/TextCodec.h"
#include "common/TextFile.h"
#include "common/TextHelpers.h"
#include "icalvcard/CalendarEvents.h"
#include "outlook/Automation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace wfw {
namespace {

// A card file as text, with what it takes to write it back byte for byte.
struct CardFile {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
    QByteArray byteOrderMark;
};

// The whole file; an automation error when it cannot be read.
QByteArray ReadBytes(const QString &path) {
    try {
        return ReadFileBytes(path);
    } catch (const FileError &error) {
        throw AutomationError(QString::fromStdString(error.what()));
    }
}

// The identity of the folder a path names, links followed.
std::optional<QPair<quint64, quint64>> FolderIdentity(const QString &path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return qMakePair(quint64(info.st_dev), quint64(info.st_ino));
}

CardFile DecodeCardFile(const QByteArray &bytes) {
    const TextFileContent content = DecodeTextFile(bytes);
    return {content.Text(), content.encoding, bytes.left(content.BodyOffset())};
}

QString CardUid(const VCard &card) {
    const VCardProperty *uid = card.Find(QStringLiteral("UID"));
    return uid ? uid->Text() : QString();
}

// The lines of a card, from its BEGIN line up to its END line.
QString CardText(const QString &text, const VCard &card) {
    return text.mid(card.begin, card.endLine - card.begin);
}

// The place of the contact's card among the cards of its file, or -1 when it is not there:
// found by its UID; a card without one only at its old place, and only without UID there.
qsizetype FindCard(const QList<VCard> &cards, const QString &uid, int cardIndex) {
    if (!uid.isEmpty()) {
        for (qsizetype i = 0; i < cards.size(); ++i)
            if (CardUid(cards.at(i)) == uid)
                return i;
        return -1;
    }
    return cardIndex < cards.size() && CardUid(cards.at(cardIndex)).isEmpty() ? cardIndex : -1;
}

ContactRef MakeContact(const QString &file, const QString &text, const VCard &card, int index) {
    auto contact = std::make_shared<ContactEntry>();
    contact->file = file;
    contact->cardIndex = index;
    contact->uid = CardUid(card);
    contact->cardText = CardText(text, card);
    contact->fields = ReadContactFields(card);
    return contact;
}

// A repeating event at its first occurrence, its end moved with it; one without an
// occurrence in the store's year is none.
std::optional<AppointmentEntry> ToAppointment(const CalendarEvent &event) {
    if (event.repeating && !event.occurrence)
        return std::nullopt;
    QDateTime start = event.start;
    QDateTime end = event.end;
    if (!end.isValid())
        end = event.allDay ? start.addDays(1) : start;
    if (event.occurrence && *event.occurrence != start) {
        end = event.allDay ? event.occurrence->addDays(start.daysTo(end))
                           : event.occurrence->addSecs(start.secsTo(end));
        start = *event.occurrence;
    }
    // Outlook's times are local ones.
    return AppointmentEntry{QDateTime(start.date(), start.time()),
                            QDateTime(end.date(), end.time()), event.subject, event.location,
                            event.allDay};
}

// A card file up to this size is read whole: most hold one card.
constexpr qint64 kWholeCardFile = 256 * 1024;

} // namespace

QString ShownContactName(const ContactEntry &contact) {
    const QString name = ContactDisplayName(contact.fields);
    if (!name.isEmpty())
        return name;
    QString file = QFileInfo(contact.file).fileName();
    if (file.endsWith(QLatin1String(".vcf"), Qt::CaseInsensitive))
        file.chop(4);
    return file;
}

// A card file read a piece at a time, so that a large one need not be held whole: a first
// pass finds its encoding as a whole file's is found, the second decodes it piece by piece
// and hands on each card as soon as it is complete.
class CardFileReading {
  public:
    explicit CardFileReading(const QString &file)
        : file_(file), reader_(file, kLargestCardFile),
          cards_([this](VCard &&card, const QString &text) {
              into_->push_back(MakeContact(file_, text, card, index_++));
          }) {
        if (reader_.TooLarge())
            return;
        if (reader_.Descriptor() < 0 || reader_.Size() <= kWholeCardFile) {
            // A pipe was read whole when opened; a small file is read whole at once, without
            // the buffers of reading it in pieces.
            whole_ = reader_.ReadAll();
            return;
        }
        // The file as it was when opened: what is appended meanwhile waits for the next
        // reading, and both passes read the same bytes.
        TextFileStream form(reader_.Descriptor(), file_, 0, reader_.Size());
        bool restarted = false;
        while (form.Next(restarted)) {
        }
        stream_.emplace(reader_.Descriptor(), file_, 0, form.Form().size, &form.Form());
        encoding_ = form.Form().encoding;
    }

    const QString &File() const { return file_; }
    bool TooLarge() const { return reader_.TooLarge(); }
    bool Complete() const { return complete_; }

    bool ReadMore(std::vector<ContactRef> &into) {
        if (complete_ || TooLarge())
            return false;
        into_ = &into;
        if (whole_) {
            cards_.Feed(DecodeCardFile(*whole_).text);
            whole_.reset();
        } else {
            bool restarted = false;
            if (const std::optional<QByteArrayView> piece = stream_->Next(restarted)) {
                cards_.Feed(DecodeText(*piece, encoding_));
                return true;
            }
        }
        cards_.Finish();
        complete_ = true;
        return true;
    }

  private:
    QString file_;
    PieceReader reader_;
    std::optional<QByteArray> whole_;
    std::optional<TextFileStream> stream_;
    TextEncoding encoding_ = TextEncoding::Utf8;
    VCardStream cards_;
    std::vector<ContactRef> *into_ = nullptr;
    int index_ = 0;
    bool complete_ = false;
};

namespace {

// Contacts held anyway, handed out in turn.
class HeldContacts : public ContactStream {
  public:
    explicit HeldContacts(std::vector<ContactRef> contacts) : contacts_(std::move(contacts)) {}
    ContactRef Next() override {
        return next_ < contacts_.size() ? contacts_[next_++] : ContactRef();
    }

  private:
    std::vector<ContactRef> contacts_;
    size_t next_ = 0;
};

// A folder's contacts read file after file as they are asked for.
class StreamedContacts : public ContactStream {
  public:
    StreamedContacts(QStringList files,
                     std::function<std::unique_ptr<CardFileReading>(const QString &)> open,
                     std::function<bool(CardFileReading &, std::vector<ContactRef> &)> read)
        : files_(std::move(files)), open_(std::move(open)), read_(std::move(read)) {}

    ContactRef Next() override {
        for (;;) {
            if (next_ < ready_.size())
                return std::exchange(ready_[next_++], nullptr);
            ready_.clear();
            next_ = 0;
            if (reading_ && read_(*reading_, ready_))
                continue;
            reading_.reset();
            if (file_ == files_.size())
                return nullptr;
            reading_ = open_(files_.at(file_++));
        }
    }

  private:
    QStringList files_;
    qsizetype file_ = 0;
    std::function<std::unique_ptr<CardFileReading>(const QString &)> open_;
    std::function<bool(CardFileReading &, std::vector<ContactRef> &)> read_;
    std::unique_ptr<CardFileReading> reading_;
    std::vector<ContactRef> ready_;
    size_t next_ = 0;
};

} // namespace

std::unique_ptr<ContactStream> HandOutContacts(std::vector<ContactRef> contacts) {
    return std::make_unique<HeldContacts>(std::move(contacts));
}

const PimFolderListing &OutlookStore::Listing(const QString &folder) {
    static const PimFolderListing none;
    if (folder.isEmpty())
        return none; // the default folder of a store that has none
    auto it = listings_.find(folder);
    if (it != listings_.end())
        return *it;
    PimFolderListing listing;
    const auto identity = FolderIdentity(folder);
    if (identity && folderPaths_.value(*identity, folder) == folder) {
        folderPaths_.insert(*identity, folder);
        listing = ListPimFolder(folder);
        QStringList subfolders;
        for (const QString &subfolder : std::as_const(listing.subfolders)) {
            const auto subIdentity = FolderIdentity(subfolder);
            if (!subIdentity || folderPaths_.contains(*subIdentity))
                continue;
            folderPaths_.insert(*subIdentity, subfolder);
            subfolders << subfolder;
        }
        listing.subfolders = std::move(subfolders);
    }
    return *listings_.insert(folder, std::move(listing));
}

QString OutlookStore::FirstFolderOfType(int itemType) {
    return FirstFolderOfType(root_, itemType);
}

QString OutlookStore::FirstFolderOfType(const QString &folder, int itemType) {
    const QStringList subfolders = Listing(folder).subfolders;
    for (const QString &subfolder : subfolders) {
        if (Listing(subfolder).Holds(itemType))
            return subfolder;
        const QString found = FirstFolderOfType(subfolder, itemType);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

const std::vector<ContactRef> &OutlookStore::Contacts(const QString &folder) {
    auto it = contacts_.find(folder);
    if (it != contacts_.end())
        return *it;
    std::vector<ContactRef> contacts;
    if (Listing(folder).Holds(olContactItem)) {
        for (const QString &file : Listing(folder).contactFiles) {
            const size_t before = contacts.size();
            const std::unique_ptr<CardFileReading> reading = OpenCardFile(file);
            if (!reading)
                continue;
            while (ReadCardPiece(*reading, contacts)) {
            }
            // A file that could not be read to its end gives no contacts.
            if (!reading->Complete()) {
                contacts.erase(contacts.begin() + qsizetype(before), contacts.end());
                contacts.shrink_to_fit();
            }
        }
    }
    return *contacts_.insert(folder, std::move(contacts));
}

std::unique_ptr<ContactStream> OutlookStore::StreamContacts(const QString &folder) {
    if (const auto it = contacts_.constFind(folder); it != contacts_.constEnd())
        return HandOutContacts(*it);
    if (!Listing(folder).Holds(olContactItem))
        return HandOutContacts({});
    return std::make_unique<StreamedContacts>(
        Listing(folder).contactFiles, [this](const QString &file) { return OpenCardFile(file); },
        [this](CardFileReading &reading, std::vector<ContactRef> &into) {
            return ReadCardPiece(reading, into);
        });
}

std::unique_ptr<CardFileReading> OutlookStore::OpenCardFile(const QString &file) {
    std::unique_ptr<CardFileReading> reading;
    try {
        if (!ReadOrNote([&] { reading = std::make_unique<CardFileReading>(file); }))
            return nullptr;
    } catch (const std::bad_alloc &) {
        NoteTooLarge(file);
        return nullptr;
    }
    if (reading->TooLarge()) {
        skippedFiles_ << QStringLiteral("Die Kontaktdatei \u201E%1\u201C ist größer als %2 MB "
                                        "und wurde übersprungen.")
                             .arg(file)
                             .arg(kLargestCardFile >> 20);
        return nullptr;
    }
    return reading;
}

bool OutlookStore::ReadCardPiece(CardFileReading &reading, std::vector<ContactRef> &into) {
    bool more = false;
    try {
        if (!ReadOrNote([&] { more = reading.ReadMore(into); }))
            return false;
    } catch (const std::bad_alloc &) {
        // What the others need is free again once the reading is dropped.
        NoteTooLarge(reading.File());
        return false;
    }
    return more;
}

const std::vector<AppointmentEntry> &OutlookStore::Appointments(const QString &folder) {
    auto it = appointments_.find(folder);
    if (it != appointments_.end())
        return *it;
    std::vector<AppointmentEntry> appointments;
    if (Listing(folder).Holds(olAppointmentItem)) {
        std::optional<CalendarSpan> span;
        if (notBefore_.isValid()) {
            const QDateTime from(notBefore_.date(), notBefore_.time(), Qt::UTC);
            span = CalendarSpan{from, from.addYears(1)};
        }
        const QTimeZone localZone = ProcessTimeZone();
        for (const QString &file : Listing(folder).calendarFiles) {
            const size_t before = appointments.size();
            try {
                if (!ReadCalendarFile(file, localZone, span, appointments))
                    appointments.erase(appointments.begin() + qsizetype(before),
                                       appointments.end());
            } catch (const std::bad_alloc &) {
                appointments.erase(appointments.begin() + qsizetype(before), appointments.end());
                appointments.shrink_to_fit();
                NoteTooLarge(file);
            }
        }
    }
    return *appointments_.insert(folder, std::move(appointments));
}

void OutlookStore::NoteTooLarge(const QString &file) {
    const QString note = QStringLiteral("Die Datei %1 ist zu groß für den freien Arbeitsspeicher; "
                                        "sie wurde übersprungen.")
                             .arg(file);
    if (!skippedFiles_.contains(note))
        skippedFiles_ << note;
}

bool OutlookStore::ReadCalendarFile(const QString &file, const QTimeZone &localZone,
                                    const std::optional<CalendarSpan> &span,
                                    std::vector<AppointmentEntry> &appointments) {
    int skipped = 0;
    QStringList summaries;
    const bool read = ReadOrNote([&] {
        // Read a piece at a time: a large calendar need not fit into the memory whole.
        const PieceReader reader(file, kLargestCalendarFile);
        if (reader.TooLarge()) {
            skippedFiles_ << CalendarTooLargeNote(file);
            return;
        }
        ForEachCalendarEvent(
            CalendarBytesInFile(reader), localZone,
            span ? CalendarSpanFor([&span](const CalendarEvent &) { return span; })
                 : CalendarSpanFor(),
            [&](CalendarEvent &&event) {
                if (event.searchSkipped) {
                    if (++skipped <= kLeftOutEventsKept)
                        summaries << event.subject;
                    if (leftOutEvents_.size() < size_t(kLeftOutEventsKept))
                        leftOutEvents_.push_back({file, event.subject});
                }
                if (const auto appointment = ToAppointment(event))
                    appointments.push_back(*appointment);
            },
            &repetitionBudget_);
    });
    if (read && skipped > 0)
        skippedFiles_ << SkippedRepetitionsNote(file, skipped, summaries);
    return read;
}

bool OutlookStore::ReadOrNote(const std::function<void()> &read) {
    try {
        read();
        return true;
    } catch (const FileError &error) {
        QString note = QString::fromStdString(error.what());
        if (note.endsWith(QLatin1Char('.')))
            note.chop(1);
        note += QStringLiteral("; sie wurde übersprungen.");
        if (!skippedFiles_.contains(note))
            skippedFiles_ << note;
        return false;
    }
}

void OutlookStore::SaveGender(ContactEntry &contact, const QString &gender) {
    const QString name = ShownContactName(contact);
    const auto refuse = [&name](const QString &why) {
        return AutomationError(
            QStringLiteral("Der Kontakt \u201E%1\u201C kann nicht gespeichert werden: %2")
                .arg(name, why));
    };
    const QFileInfo info(contact.file);
    if (!info.exists())
        throw AutomationError(QStringLiteral("Der Kontakt \u201E%1\u201C ist nicht mehr im "
                                             "Adressbuch: die Datei %2 gibt es nicht mehr.")
                                  .arg(name, contact.file));
    // A file without any write bit is read-only, also for the administrator (who could
    // write it anyway) and whatever the current user is.
    if (!(info.permissions() &
          (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther)))
        throw refuse(QStringLiteral("die Datei %1 ist schreibgeschützt.").arg(contact.file));
    const QByteArray bytes = ReadBytes(contact.file);
    const CardFile file = DecodeCardFile(bytes);
    // Refuse what would not come back byte for byte, rather than change the user's file.
    const std::optional<QByteArray> again = EncodeText(file.text, file.encoding);
    if (!again || file.byteOrderMark + *again != bytes)
        throw refuse(QStringLiteral("die Datei %1 lässt sich nicht unverändert zurückschreiben.")
                         .arg(contact.file));
    const QList<VCard> cards = ParseVCards(file.text);
    const qsizetype index = FindCard(cards, contact.uid, contact.cardIndex);
    if (index < 0)
        throw AutomationError(QStringLiteral("Der Kontakt \u201E%1\u201C ist nicht mehr im "
                                             "Adressbuch: die Datei %2 enthält ihn nicht mehr.")
                                  .arg(name, contact.file));
    // A sync or another program changed the card since it was read: writing now would
    // set the gender on what the user has not seen.
    if (CardText(file.text, cards.at(index)) != contact.cardText)
        throw refuse(QStringLiteral("die Datei %1 wurde inzwischen geändert.").arg(contact.file));
    if (ReadContactFields(cards.at(index)).gender == gender)
        return;
    const QString text = WithCardGender(file.text, cards.at(index), gender);
    const std::optional<QByteArray> encoded = EncodeText(text, file.encoding);
    if (!encoded)
        throw AutomationError(
            QStringLiteral("Der Kontakt \u201E%1\u201C kann nicht gespeichert werden.").arg(name));
    try {
        WriteFileAtomic(contact.file, file.byteOrderMark + *encoded);
    } catch (const FileError &error) {
        throw refuse(QString::fromStdString(error.what()));
    }
    const QList<VCard> written = ParseVCards(text);
    contact.cardIndex = int(index);
    contact.cardText = CardText(text, written.at(index));
    contact.fields = ReadContactFields(written.at(index));
}

QString OutlookStore::EntryId(const ContactEntry &contact) {
    // The file's length first, so that no character of a name or UID can be mistaken for
    // the border between them.
    return QString::number(contact.file.size()) + QLatin1Char(':') + contact.file +
           (contact.uid.isEmpty() ? QString::number(contact.cardIndex)
                                  : QStringLiteral("UID:") + contact.uid);
}

ContactRef OutlookStore::ContactFromEntryId(const QString &entryId) {
    const qsizetype colon = entryId.indexOf(QLatin1Char(':'));
    bool ok = false;
    const qsizetype length = colon > 0 ? entryId.left(colon).toLongLong(&ok) : 0;
    if (!ok || length <= 0 || colon + 1 + length > entryId.size())
        throw AutomationError(QStringLiteral("Ungültige Eintrags-ID: %1").arg(entryId));
    const QString file = entryId.mid(colon + 1, length);
    if (!QDir::cleanPath(file).startsWith(root_ + QLatin1Char('/')))
        throw AutomationError(QStringLiteral("Ungültige Eintrags-ID: %1").arg(entryId));
    const QString rest = entryId.mid(colon + 1 + length);
    const bool byUid = rest.startsWith(QLatin1String("UID:"));
    const QString uid = byUid ? rest.mid(4) : QString();
    const int cardIndex = byUid ? 0 : rest.toInt(&ok);
    if (!byUid && !ok)
        throw AutomationError(QStringLiteral("Ungültige Eintrags-ID: %1").arg(entryId));
    const auto gone = [&file] {
        return AutomationError(
            QStringLiteral("Der Kontakt ist nicht mehr im Adressbuch: %1").arg(file));
    };
    if (!QFileInfo::exists(file))
        throw gone();
    const QString text = DecodeCardFile(ReadBytes(file)).text;
    const QList<VCard> cards = ParseVCards(text);
    const qsizetype index = FindCard(cards, uid, cardIndex);
    if (index < 0)
        throw gone();
    return MakeContact(file, text, cards.at(index), int(index));
}

} // namespace wfw
