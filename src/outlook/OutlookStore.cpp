// The state behind one Outlook connection: the store's folders and items, read once.
#include "outlook/OutlookStore.h"

#include "common/TextCodec.h"
#include "common/TextFile.h"
#include "outlook/Automation.h"

#include "common/TextHelpers.h"
#include "outlook/CalendarEvents.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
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

// The whole file; plain system calls, as a store holds tens of thousands of small files.
QByteArray ReadBytes(const QString &path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    QByteArray bytes;
    if (fd >= 0) {
        struct stat info {};
        if (::fstat(fd, &info) == 0 && info.st_size > 0)
            bytes.reserve(qsizetype(info.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                const int error = got < 0 ? errno : 0;
                ::close(fd);
                if (error == 0)
                    return bytes;
                errno = error;
                break;
            }
            bytes.append(buffer, qsizetype(got));
        }
    }
    throw AutomationError(QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2")
                              .arg(path, SysErrorText(errno)));
}

CardFile DecodeCardFile(const QByteArray &bytes) {
    const TextFileContent content = DecodeTextFile(bytes);
    return {content.Text(), content.encoding, bytes.left(content.BodyOffset())};
}

QString CardUid(const VCard &card) {
    const VCardProperty *uid = card.Find(QStringLiteral("UID"));
    return uid ? uid->Text() : QString();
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

QString ContactName(const ContactEntry &contact) {
    return contact.fields.fullName.isEmpty()
               ? (contact.fields.firstName + QLatin1Char(' ') + contact.fields.lastName).trimmed()
               : contact.fields.fullName;
}

} // namespace

const PimFolderListing &OutlookStore::Listing(const QString &folder) {
    static const PimFolderListing none;
    if (folder.isEmpty())
        return none; // the default folder of a store that has none
    auto it = listings_.find(folder);
    if (it == listings_.end())
        it = listings_.insert(folder, ListPimFolder(folder));
    return *it;
}

QString OutlookStore::FirstFolderOfType(int itemType) {
    return FirstFolderOfType(root_, itemType);
}

QString OutlookStore::FirstFolderOfType(const QString &folder, int itemType) {
    const QStringList subfolders = Listing(folder).subfolders;
    for (const QString &subfolder : subfolders) {
        if (Listing(subfolder).ItemType() == itemType)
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
    if (Listing(folder).ItemType() == olContactItem) {
        for (const QString &file : Listing(folder).contactFiles) {
            const QList<VCard> cards = ParseVCards(DecodeCardFile(ReadBytes(file)).text);
            for (qsizetype i = 0; i < cards.size(); ++i) {
                auto contact = std::make_shared<ContactEntry>();
                contact->file = file;
                contact->cardIndex = int(i);
                contact->uid = CardUid(cards.at(i));
                contact->fields = ReadContactFields(cards.at(i));
                contacts.push_back(std::move(contact));
            }
        }
    }
    return *contacts_.insert(folder, std::move(contacts));
}

const std::vector<AppointmentEntry> &OutlookStore::Appointments(const QString &folder) {
    auto it = appointments_.find(folder);
    if (it != appointments_.end())
        return *it;
    std::vector<AppointmentEntry> appointments;
    if (Listing(folder).ItemType() == olAppointmentItem) {
        std::optional<CalendarSpan> span;
        if (notBefore_.isValid()) {
            const QDateTime from(notBefore_.date(), notBefore_.time(), Qt::UTC);
            span = CalendarSpan{from, from.addYears(1)};
        }
        const QTimeZone localZone = ProcessTimeZone();
        for (const QString &file : Listing(folder).calendarFiles) {
            for (const CalendarEvent &event : ReadCalendarEvents(ReadBytes(file), localZone, span))
                if (const auto appointment = ToAppointment(event))
                    appointments.push_back(*appointment);
        }
    }
    return *appointments_.insert(folder, std::move(appointments));
}

void OutlookStore::SaveGender(ContactEntry &contact, const QString &gender) {
    const QString name = ContactName(contact);
    const QFileInfo info(contact.file);
    // A file without any write bit is read-only, also for the administrator (who could
    // write it anyway) and whatever the current user is.
    if (!(info.permissions() &
          (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther)))
        throw AutomationError(QStringLiteral("Der Kontakt \u201E%1\u201C kann nicht gespeichert "
                                             "werden: die Datei %2 ist schreibgeschützt.")
                                  .arg(name, contact.file));
    const QByteArray bytes = ReadBytes(contact.file);
    const CardFile file = DecodeCardFile(bytes);
    // Refuse what would not come back byte for byte, rather than change the user's file.
    const std::optional<QByteArray> again = EncodeText(file.text, file.encoding);
    if (!again || file.byteOrderMark + *again != bytes)
        throw AutomationError(QStringLiteral("Der Kontakt \u201E%1\u201C kann nicht gespeichert "
                                             "werden: die Datei %2 lässt sich nicht unverändert "
                                             "zurückschreiben.")
                                  .arg(name, contact.file));
    const QList<VCard> cards = ParseVCards(file.text);
    if (contact.cardIndex >= cards.size() || CardUid(cards.at(contact.cardIndex)) != contact.uid ||
        ReadContactFields(cards.at(contact.cardIndex)).fullName != contact.fields.fullName)
        throw AutomationError(QStringLiteral("Der Kontakt \u201E%1\u201C kann nicht gespeichert "
                                             "werden: die Datei %2 wurde inzwischen geändert.")
                                  .arg(name, contact.file));
    const QString text = WithCardGender(file.text, cards.at(contact.cardIndex), gender);
    const std::optional<QByteArray> encoded = EncodeText(text, file.encoding);
    if (!encoded)
        throw AutomationError(
            QStringLiteral("Der Kontakt \u201E%1\u201C kann nicht gespeichert werden.").arg(name));
    try {
        WriteFileAtomic(contact.file, file.byteOrderMark + *encoded);
    } catch (const FileError &error) {
        throw AutomationError(
            QStringLiteral("Der Kontakt \u201E%1\u201C kann nicht gespeichert werden: %2")
                .arg(name, QString::fromStdString(error.what())));
    }
    contact.fields = ReadContactFields(ParseVCards(text).at(contact.cardIndex));
}

} // namespace wfw
