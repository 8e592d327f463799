// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's address book service (Evolution Data Server) as the store behind Outlook.
#include "outlook/EdsStore.h"

#include "common/ProgramPart.h"
#include "eds/EdsPlugin.h"
#include "icalvcard/CalendarEvents.h"
#include "outlook/Automation.h"

#include <QHash>
#include <algorithm>
#include <chrono>
#include <optional>

namespace wfw {
namespace {

// How long finding the service may take, also when it hangs.
constexpr int kOpenTimeoutMs = 2000;
// How long a service found silent is taken as such without asking it again: a run opens the
// store for the probe, the birthdays and the appointments, and would wait each time.
constexpr std::chrono::seconds kSilentFor{30};

struct PluginApi {
    decltype(&wfw_eds_open) open;
    decltype(&wfw_eds_close) close;
    decltype(&wfw_eds_free) free;
    decltype(&wfw_eds_sources) sources;
    decltype(&wfw_eds_contacts) contacts;
    decltype(&wfw_eds_contact) contact;
    decltype(&wfw_eds_replace_contact) replaceContact;
    decltype(&wfw_eds_events) events;
};

std::optional<PluginApi> LoadPluginApi() {
    // Only the plugin beside the program itself; it stays loaded, as the service's libraries
    // do not expect to be unloaded.
    QString reason;
    const std::optional<ProgramPart> plugin =
        ProgramPart::Open(QStringLiteral("libwfw_eds.so"), reason);
    if (!plugin)
        return std::nullopt; // no plugin, or the service's libraries are not installed
    decltype(&wfw_eds_interface) version = nullptr;
    PluginApi api{};
    if (!plugin->Find("wfw_eds_interface", version) || version() != WFW_EDS_INTERFACE ||
        !plugin->Find("wfw_eds_open", api.open) || !plugin->Find("wfw_eds_close", api.close) ||
        !plugin->Find("wfw_eds_free", api.free) || !plugin->Find("wfw_eds_sources", api.sources) ||
        !plugin->Find("wfw_eds_contacts", api.contacts) ||
        !plugin->Find("wfw_eds_contact", api.contact) ||
        !plugin->Find("wfw_eds_replace_contact", api.replaceContact) ||
        !plugin->Find("wfw_eds_events", api.events))
        return std::nullopt;
    return api;
}

// Loaded once per process, as the dynamic loader keeps it anyway.
const PluginApi *Plugin() {
    static const std::optional<PluginApi> api = LoadPluginApi();
    return api ? &*api : nullptr;
}

// A text the plugin handed out, freed by the plugin.
class PluginText {
  public:
    explicit PluginText(const PluginApi &api) : api_(api) {}
    ~PluginText() { api_.free(text_); }
    PluginText(const PluginText &) = delete;
    PluginText &operator=(const PluginText &) = delete;
    char **Out() { return &text_; }
    bool IsNull() const { return text_ == nullptr; }
    QString Text() const { return QString::fromUtf8(text_); }

  private:
    const PluginApi &api_;
    char *text_ = nullptr;
};

struct Source {
    QString uid;
    QString name;
    int itemType = olMailItem;
    bool isDefault = false;
};

QString OneLine(QString text) {
    return text.replace(QLatin1String("\r\n"), QLatin1String(" "))
        .replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
}

// A time of the service as local wall-clock time.
QDateTime LocalTime(const WfwEdsTime &time, const QTimeZone &localZone) {
    if (!time.isDate && !time.isFloating) {
        const QDateTime moment = QDateTime::fromSecsSinceEpoch(time.secondsSinceEpoch, localZone);
        return QDateTime(moment.date(), moment.time());
    }
    return QDateTime(QDate(time.year, time.month, time.day),
                     QTime(time.hour, time.minute, time.second));
}

// Local times compared as wall-clock times, free of the zone's gaps.
QDateTime Wall(const QDateTime &local) {
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

// What a card says, whatever its spelling: the service hands out the same contact with its
// parameters in another order, or with an empty value more, depending on how it was read.
QStringList CardContent(const QString &text) {
    const QList<VCard> cards = ParseVCards(text);
    if (cards.isEmpty())
        return {text};
    QStringList properties;
    for (const VCardProperty &property : cards.first().properties) {
        QStringList params;
        for (const auto &[name, values] : property.params) {
            QStringList kept = values;
            kept.removeAll(QString());
            kept.sort();
            params << name + QLatin1Char('=') + kept.join(QLatin1Char(','));
        }
        params.sort();
        properties << property.group + QLatin1Char('.') + property.name + QLatin1Char(';') +
                          params.join(QLatin1Char(';')) + QLatin1Char(':') + property.value;
    }
    return properties;
}

// A contact of the address book source; the service gives every card its UID.
ContactRef MakeContact(const QString &source, const QString &card) {
    auto contact = std::make_shared<ContactEntry>();
    contact->file = source;
    contact->cardText = card;
    const QList<VCard> cards = ParseVCards(card);
    if (!cards.isEmpty()) {
        if (const VCardProperty *uid = cards.first().Find(QStringLiteral("UID")))
            contact->uid = uid->Text();
        contact->fields = ReadContactFields(cards.first());
    }
    return contact;
}

class EdsStore : public ItemStore {
  public:
    // eds may be null for a service known not to answer; trouble is then why, and is named
    // as the skipped sources.
    EdsStore(const PluginApi &api, WfwEds *eds, QDateTime notBefore, const QString &trouble)
        : api_(api), eds_(eds), notBefore_(std::move(notBefore)) {
        if (!trouble.isEmpty())
            Skip(trouble, QStringLiteral("; sie wurden übersprungen."));
        if (eds_)
            api_.sources(eds_, &EdsStore::AddSource, this);
        // The system's own address book and calendar first, the others by name.
        std::stable_sort(sources_.begin(), sources_.end(), [](const Source &a, const Source &b) {
            if (a.itemType != b.itemType)
                return a.itemType == olContactItem;
            if (a.isDefault != b.isDefault)
                return a.isDefault;
            return QString::localeAwareCompare(a.name, b.name) < 0;
        });
    }
    ~EdsStore() override { api_.close(eds_); }
    EdsStore(const EdsStore &) = delete;
    EdsStore &operator=(const EdsStore &) = delete;

    QStringList TopFolders() override {
        QStringList uids;
        for (const Source &source : sources_)
            uids << source.uid;
        return uids;
    }
    QStringList Subfolders(const QString &) override { return {}; }
    QString FolderName(const QString &folder) override {
        const Source *source = Find(folder);
        return source ? source->name : QString();
    }
    int FolderItemType(const QString &folder) override {
        const Source *source = Find(folder);
        return source ? source->itemType : olMailItem;
    }
    QString DefaultFolder(int itemType) override {
        // Sorted: the system's own one first, else another of that type.
        for (const Source &source : sources_)
            if (source.itemType == itemType)
                return source.uid;
        return {};
    }

    const std::vector<ContactRef> &Contacts(const QString &folder) override {
        auto it = contacts_.find(folder);
        if (it != contacts_.end())
            return *it;
        std::vector<ContactRef> contacts;
        if (FolderItemType(folder) == olContactItem) {
            try {
                contacts = ReadContacts(folder);
            } catch (const AutomationError &error) {
                Skip(QString::fromStdString(error.what()),
                     QStringLiteral("; es wurde übersprungen."));
            }
        }
        return *contacts_.insert(folder, std::move(contacts));
    }

    const std::vector<AppointmentEntry> &Appointments(const QString &folder) override {
        auto it = appointments_.find(folder);
        if (it != appointments_.end())
            return *it;
        std::vector<AppointmentEntry> appointments;
        if (FolderItemType(folder) == olAppointmentItem) {
            try {
                appointments = ReadAppointments(folder);
            } catch (const AutomationError &error) {
                Skip(QString::fromStdString(error.what()),
                     QStringLiteral("; er wurde übersprungen."));
            }
        }
        return *appointments_.insert(folder, std::move(appointments));
    }

    QStringList SkippedFiles() const override { return skipped_; }

    void SaveGender(ContactEntry &contact, const QString &gender) override {
        const QString name = ContactDisplayName(contact.fields);
        const auto refuse = [&name](const QString &why) {
            return AutomationError(
                QStringLiteral("Der Kontakt \u201E%1\u201C kann nicht gespeichert werden: %2")
                    .arg(name, why));
        };
        const auto gone = [&name] {
            return AutomationError(
                QStringLiteral("Der Kontakt \u201E%1\u201C ist nicht mehr im Adressbuch.")
                    .arg(name));
        };
        const QByteArray source = contact.file.toUtf8();
        const QByteArray uid = contact.uid.toUtf8();
        PluginText current(api_), error(api_);
        if (api_.contact(eds_, source.constData(), uid.constData(), current.Out(), error.Out()) !=
            0)
            throw refuse(Failure(error));
        if (current.IsNull())
            throw gone();
        // A sync or another program changed the contact since it was read: writing now
        // would set the gender on what the user has not seen.
        if (CardContent(current.Text()) != CardContent(contact.cardText))
            throw refuse(QStringLiteral("er wurde inzwischen geändert."));
        const QList<VCard> cards = ParseVCards(contact.cardText);
        if (cards.isEmpty())
            throw refuse(QStringLiteral("er ist keine Visitenkarte."));
        if (ReadContactFields(cards.first()).gender == gender)
            return;
        const QByteArray replacement =
            WithCardGender(contact.cardText, cards.first(), gender).toUtf8();
        PluginText stored(api_), failure(api_);
        switch (api_.replaceContact(eds_, source.constData(), uid.constData(),
                                    replacement.constData(), stored.Out(), failure.Out())) {
        case 0:
            break;
        case 1:
            throw gone();
        default:
            throw refuse(Failure(failure));
        }
        contact = std::move(*MakeContact(contact.file, stored.Text()));
    }

    QString EntryId(const ContactEntry &contact) override {
        // The source's length first, so that no character of a UID can be mistaken for the
        // border between them.
        return QStringLiteral("EDS:") + QString::number(contact.file.size()) + QLatin1Char(':') +
               contact.file + contact.uid;
    }

    ContactRef ContactFromEntryId(const QString &entryId) override {
        const auto invalid = [&entryId] {
            return AutomationError(QStringLiteral("Ungültige Eintrags-ID: %1").arg(entryId));
        };
        if (!entryId.startsWith(QLatin1String("EDS:")))
            throw invalid();
        const qsizetype colon = entryId.indexOf(QLatin1Char(':'), 4);
        bool ok = false;
        const qsizetype length = colon > 4 ? entryId.mid(4, colon - 4).toLongLong(&ok) : 0;
        if (!ok || length <= 0 || colon + 1 + length >= entryId.size())
            throw invalid();
        const QString source = entryId.mid(colon + 1, length);
        const QString uid = entryId.mid(colon + 1 + length);
        // Only the address books this store shows.
        if (FolderItemType(source) != olContactItem)
            throw invalid();
        PluginText card(api_), error(api_);
        if (api_.contact(eds_, source.toUtf8().constData(), uid.toUtf8().constData(), card.Out(),
                         error.Out()) != 0)
            throw AutomationError(Failure(error));
        if (card.IsNull())
            throw AutomationError(QStringLiteral("Der Kontakt ist nicht mehr im Adressbuch."));
        return MakeContact(source, card.Text());
    }

  private:
    static void AddSource(void *data, const WfwEdsSource *source) {
        auto *store = static_cast<EdsStore *>(data);
        store->sources_.push_back(
            {QString::fromUtf8(source->uid), QString::fromUtf8(source->name),
             source->kind == WFW_EDS_CONTACTS ? olContactItem : olAppointmentItem,
             source->isDefault != 0});
    }

    const Source *Find(const QString &uid) const {
        for (const Source &source : sources_)
            if (source.uid == uid)
                return &source;
        return nullptr;
    }

    // An address book or calendar that cannot be read (an online account offline, say) is
    // passed over and named once, as the folder store does with a file it cannot read.
    // The error names the address book or calendar.
    void Skip(QString text, const QString &passedOver) {
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        text += passedOver;
        if (!skipped_.contains(text))
            skipped_ << text;
    }

    static QString Failure(const PluginText &error) {
        return error.IsNull() ? QStringLiteral("Das Adressbuch des Desktops antwortet nicht.")
                              : error.Text();
    }

    std::vector<ContactRef> ReadContacts(const QString &folder) {
        struct Reading {
            QString source;
            std::vector<ContactRef> contacts;
        } reading{folder, {}};
        const auto add = [](void *data, const char *vcard) {
            auto *into = static_cast<Reading *>(data);
            into->contacts.push_back(MakeContact(into->source, QString::fromUtf8(vcard)));
        };
        PluginText error(api_);
        if (api_.contacts(eds_, folder.toUtf8().constData(), add, &reading, error.Out()) != 0)
            throw AutomationError(Failure(error));
        return std::move(reading.contacts);
    }

    std::vector<AppointmentEntry> ReadAppointments(const QString &folder) {
        struct Reading {
            QTimeZone zone;
            QDateTime notBefore; // wall-clock
            std::vector<AppointmentEntry> appointments;
            // A repeating event's place among the appointments, by its UID.
            QHash<QString, size_t> series;
        } reading{ProcessTimeZone(), Wall(notBefore_), {}, {}};
        const auto add = [](void *data, const WfwEdsEvent *event) {
            auto *into = static_cast<Reading *>(data);
            AppointmentEntry entry;
            entry.start = LocalTime(event->start, into->zone);
            entry.allDay = event->start.isDate != 0;
            entry.end = event->hasEnd ? LocalTime(event->end, into->zone)
                                      : (entry.allDay ? entry.start.addDays(1) : entry.start);
            entry.subject = OneLine(QString::fromUtf8(event->summary));
            entry.location = OneLine(QString::fromUtf8(event->location));
            if (!entry.start.isValid())
                return;
            if (!event->repeating) {
                into->appointments.push_back(std::move(entry));
                return;
            }
            // A series at its first occurrence from the store's day on.
            if (Wall(entry.start) < into->notBefore)
                return;
            const QString uid = QString::fromUtf8(event->uid);
            const auto known = into->series.constFind(uid);
            if (known == into->series.constEnd()) {
                into->series.insert(uid, into->appointments.size());
                into->appointments.push_back(std::move(entry));
            } else if (Wall(entry.start) < Wall(into->appointments[*known].start)) {
                into->appointments[*known] = std::move(entry);
            }
        };
        long long from = 0, before = 0;
        if (notBefore_.isValid()) {
            from = QDateTime(notBefore_.date(), notBefore_.time(), reading.zone).toSecsSinceEpoch();
            before = QDateTime(notBefore_.date().addYears(1), notBefore_.time(), reading.zone)
                         .toSecsSinceEpoch();
        }
        PluginText error(api_);
        if (api_.events(eds_, folder.toUtf8().constData(), from, before, add, &reading,
                        error.Out()) != 0)
            throw AutomationError(Failure(error));
        return std::move(reading.appointments);
    }

    const PluginApi &api_;
    WfwEds *eds_;
    QDateTime notBefore_;
    std::vector<Source> sources_;
    QStringList skipped_;
    QHash<QString, std::vector<ContactRef>> contacts_;
    QHash<QString, std::vector<AppointmentEntry>> appointments_;
};

} // namespace

StoreRef OpenEdsStore(const QDateTime &notBefore) {
    const PluginApi *api = Plugin();
    if (!api)
        return nullptr;
    using Clock = std::chrono::steady_clock;
    static std::optional<Clock::time_point> silentSince;
    static QString silentTrouble;
    if (silentSince && Clock::now() - *silentSince < kSilentFor)
        return std::make_shared<EdsStore>(*api, nullptr, notBefore, silentTrouble);
    PluginText error(*api);
    WfwEds *eds = api->open(kOpenTimeoutMs, ProcessTimeZone().id().constData(), error.Out());
    if (!eds)
        return nullptr;
    // Found, but without an answer: the store names that and holds nothing.
    if (!error.IsNull()) {
        silentSince = Clock::now();
        silentTrouble = error.Text();
    } else {
        silentSince.reset();
    }
    return std::make_shared<EdsStore>(*api, eds, notBefore, error.Text());
}

} // namespace wfw
