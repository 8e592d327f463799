// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's address book service (Evolution Data Server) behind a plain C interface.
#include "eds/EdsPlugin.h"

#include <libebook/libebook.h>
#include <libecal/libecal.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#define WFW_EDS_EXPORT extern "C" __attribute__((visibility("default")))

struct WfwEds {
    ESourceRegistry *registry = nullptr;
    GDBusConnection *bus = nullptr;
    ICalTimezone *localZone = nullptr; // built in: not ours to free
    std::unordered_map<std::string, EBookClient *> books;
    std::unordered_map<std::string, ECalClient *> calendars;
    struct Factory {
        bool started = false;
        // A factory that let a call run out of time is not asked again: each further
        // address book or calendar would wait as long once more.
        bool silent = false;
    };
    Factory bookFactory;
    Factory calendarFactory;
};

namespace {

constexpr const char *kRegistryService = "org.gnome.evolution.dataserver.Sources5";
constexpr const char *kBookService = "org.gnome.evolution.dataserver.AddressBook10";
constexpr const char *kCalendarService = "org.gnome.evolution.dataserver.Calendar8";
// A factory that takes longer than this to start is taken as hanging.
constexpr int kStartTimeoutMs = 2000;
// How long a call may go without an answer once the service was found; the service's own
// calls would wait 25 s each, and a connect makes two.
constexpr int kCallTimeoutMs = 2000;
// Single events are reported whenever they are: this span holds every date in use.
constexpr time_t kAllTimeBefore = 7258118400; // 2200-01-01

// The part of the service a call went to, as the user reads it: the address books and the
// calendars each have their own. The source registry is named as the address book service,
// the whole of which it lists.
struct Service {
    const char *name;     // "der Adressbuchdienst", also after "zum" and "dem"
    const char *genitive; // "des Adressbuchdienstes"
};
constexpr Service kBookWords{"Adressbuchdienst", "Adressbuchdienstes"};
constexpr Service kCalendarWords{"Kalenderdienst", "Kalenderdienstes"};

// Whether a call failed because the service did not answer in time.
bool IsSilence(const GError *cause) {
    return g_error_matches(cause, G_IO_ERROR, G_IO_ERROR_TIMED_OUT) ||
           g_error_matches(cause, G_DBUS_ERROR, G_DBUS_ERROR_NO_REPLY) ||
           g_error_matches(cause, G_DBUS_ERROR, G_DBUS_ERROR_TIMEOUT) ||
           g_error_matches(cause, G_DBUS_ERROR, G_DBUS_ERROR_TIMED_OUT);
}

// Why a call to the service failed, in the user's words. The service's and GLib's own
// messages are English (or whatever their catalogues hold) and name their internals; an
// error not listed here is named by its domain and number only. In a text, %1 stands for
// the service's name and %2 for it in the genitive.
gchar *CauseText(const GError *cause, const Service &service) {
    struct Reason {
        GQuark domain;
        int code;
        const char *text;
    };
    const Reason reasons[] = {
        {G_IO_ERROR, G_IO_ERROR_TIMED_OUT, "Keine Antwort des %2."},
        {G_IO_ERROR, G_IO_ERROR_CANCELLED, "Abgebrochen."},
        {G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, "Keine Berechtigung."},
        {G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Nicht vorhanden."},
        {G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED, "Nicht unterstützt."},
        {G_IO_ERROR, G_IO_ERROR_CLOSED, "Die Verbindung zum %1 ist getrennt."},
        {G_IO_ERROR, G_IO_ERROR_BROKEN_PIPE, "Die Verbindung zum %1 ist getrennt."},
        {G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, "Der %1 nimmt keine Verbindung an."},
        {G_IO_ERROR, G_IO_ERROR_NO_SPACE, "Kein Platz mehr auf dem Datenträger."},
        {G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN, "Der %1 ist nicht installiert."},
        {G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER, "Der %1 läuft nicht."},
        {G_DBUS_ERROR, G_DBUS_ERROR_NO_REPLY, "Keine Antwort des %2."},
        {G_DBUS_ERROR, G_DBUS_ERROR_TIMEOUT, "Keine Antwort des %2."},
        {G_DBUS_ERROR, G_DBUS_ERROR_TIMED_OUT, "Keine Antwort des %2."},
        {G_DBUS_ERROR, G_DBUS_ERROR_ACCESS_DENIED, "Keine Berechtigung."},
        {G_DBUS_ERROR, G_DBUS_ERROR_AUTH_FAILED, "Die Anmeldung am Sitzungsbus ist misslungen."},
        {G_DBUS_ERROR, G_DBUS_ERROR_SPAWN_EXEC_FAILED, "Der %1 startet nicht."},
        {G_DBUS_ERROR, G_DBUS_ERROR_SPAWN_CHILD_EXITED, "Der %1 startet nicht."},
        {G_DBUS_ERROR, G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND, "Der %1 ist nicht installiert."},
        {G_DBUS_ERROR, G_DBUS_ERROR_NO_MEMORY, "Dem %1 fehlt Arbeitsspeicher."},
        {G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD, "Der %1 kennt diese Anfrage nicht."},
        {G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_OBJECT, "Der %1 kennt diese Anfrage nicht."},
        {E_CLIENT_ERROR, E_CLIENT_ERROR_BUSY, "Der %1 ist beschäftigt."},
        {E_CLIENT_ERROR, E_CLIENT_ERROR_AUTHENTICATION_FAILED, "Die Anmeldung ist misslungen."},
        {E_CLIENT_ERROR, E_CLIENT_ERROR_AUTHENTICATION_REQUIRED, "Eine Anmeldung ist nötig."},
        {E_CLIENT_ERROR, E_CLIENT_ERROR_REPOSITORY_OFFLINE, "Keine Verbindung zum Server."},
        {E_CLIENT_ERROR, E_CLIENT_ERROR_OFFLINE_UNAVAILABLE, "Keine Verbindung zum Server."},
        {E_CLIENT_ERROR, E_CLIENT_ERROR_PERMISSION_DENIED, "Keine Berechtigung."},
        {E_CLIENT_ERROR, E_CLIENT_ERROR_CANCELLED, "Abgebrochen."},
        {E_CLIENT_ERROR, E_CLIENT_ERROR_NOT_SUPPORTED, "Nicht unterstützt."},
        {E_CLIENT_ERROR, E_CLIENT_ERROR_TLS_NOT_AVAILABLE, "Keine sichere Verbindung möglich."},
        {E_CLIENT_ERROR, E_CLIENT_ERROR_NOT_OPENED, "Nicht geöffnet."},
        {E_BOOK_CLIENT_ERROR, E_BOOK_CLIENT_ERROR_NO_SUCH_BOOK, "Nicht vorhanden."},
        {E_BOOK_CLIENT_ERROR, E_BOOK_CLIENT_ERROR_NO_SUCH_SOURCE, "Nicht vorhanden."},
        {E_BOOK_CLIENT_ERROR, E_BOOK_CLIENT_ERROR_CONTACT_NOT_FOUND, "Nicht vorhanden."},
        {E_BOOK_CLIENT_ERROR, E_BOOK_CLIENT_ERROR_NO_SPACE, "Kein Platz mehr auf dem Datenträger."},
        {E_CAL_CLIENT_ERROR, E_CAL_CLIENT_ERROR_NO_SUCH_CALENDAR, "Nicht vorhanden."},
        {E_CAL_CLIENT_ERROR, E_CAL_CLIENT_ERROR_OBJECT_NOT_FOUND, "Nicht vorhanden."},
    };
    for (const Reason &reason : reasons) {
        if (!g_error_matches(cause, reason.domain, reason.code))
            continue;
        std::string text;
        for (const char *c = reason.text; *c; ++c) {
            if (c[0] == '%' && (c[1] == '1' || c[1] == '2')) {
                text += c[1] == '1' ? service.name : service.genitive;
                ++c;
            } else {
                text += *c;
            }
        }
        return g_strdup(text.c_str());
    }
    return g_strdup_printf("Unbekannter Fehler (%s, %d).", g_quark_to_string(cause->domain),
                           cause->code);
}

void SetError(char **error, const char *what, const GError *cause,
              const Service &service = kBookWords) {
    if (!error)
        return;
    if (!cause) {
        *error = g_strdup(what);
        return;
    }
    gchar *reason = CauseText(cause, service);
    *error = g_strdup_printf("%s: %s", what, reason);
    g_free(reason);
}

// Starts a service of the bus, or finds it running, within timeoutMs. A daemon that starts
// but never takes its name would otherwise hold up the first call to it for the bus's own
// limit of 25 s, which no cancelling shortens. False with *cause set when it did not start.
bool StartService(GDBusConnection *bus, const char *name, int timeoutMs, GError **cause) {
    GVariant *reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "StartServiceByName", g_variant_new("(su)", name, 0u), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, timeoutMs > 0 ? timeoutMs : 1, nullptr, cause);
    if (!reply)
        return false;
    g_variant_unref(reply);
    return true;
}

// Bounds the calls made while it lives: when timeoutMs pass without Touch, a watcher
// cancels them, which ends a call blocked on a stopped or hung service at once. (The
// service's calls take no time-out of their own.)
class CallDeadline {
  public:
    explicit CallDeadline(int timeoutMs)
        : cancellable_(g_cancellable_new()), timeout_(timeoutMs),
          due_(std::chrono::steady_clock::now() + timeout_), watcher_([this] { Watch(); }) {}
    ~CallDeadline() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        changed_.notify_all();
        watcher_.join();
        g_object_unref(cancellable_);
    }
    CallDeadline(const CallDeadline &) = delete;
    CallDeadline &operator=(const CallDeadline &) = delete;

    GCancellable *Cancellable() const { return cancellable_; }
    // The service answered: the next call gets the whole time again.
    void Touch() {
        const std::lock_guard<std::mutex> lock(mutex_);
        due_ = std::chrono::steady_clock::now() + timeout_;
    }
    bool Expired() const { return g_cancellable_is_cancelled(cancellable_) != 0; }

  private:
    void Watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!finished_) {
            if (changed_.wait_until(lock, due_) == std::cv_status::timeout && !finished_ &&
                std::chrono::steady_clock::now() >= due_) {
                g_cancellable_cancel(cancellable_);
                return;
            }
        }
    }

    GCancellable *cancellable_;
    const std::chrono::milliseconds timeout_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::chrono::steady_clock::time_point due_;
    bool finished_ = false;
    std::thread watcher_; // last: starts once the rest is ready
};

// Whether a bus session is there at all; GLib would otherwise try to launch one.
bool HasSessionBus() {
    const char *address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return true;
    const char *runtime = g_getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return false;
    gchar *socket = g_build_filename(runtime, "bus", nullptr);
    const bool there = g_file_test(socket, G_FILE_TEST_EXISTS);
    g_free(socket);
    return there;
}

// The calendar of birthdays is made from the contacts: reading it would announce each
// birthday twice.
bool IsBirthdayCalendar(ESource *source) {
    if (g_strcmp0(e_source_get_uid(source), "birthdays") == 0)
        return true;
    auto *extension =
        static_cast<ESourceBackend *>(e_source_get_extension(source, E_SOURCE_EXTENSION_CALENDAR));
    return g_strcmp0(e_source_backend_get_backend_name(extension), "contacts") == 0;
}

// The address books' or the calendars' part of the service.
struct SourceKind {
    const char *what;    // the source as the subject of a message
    const char *busName; // its factory on the bus
    const Service &words;
};
const SourceKind kBooks{"Das Adressbuch", kBookService, kBookWords};
const SourceKind kCalendars{"Der Kalender", kCalendarService, kCalendarWords};

// The cause of a call that ran out of time, as the service's own calls would give it.
const GError *Silence() {
    static const GError silence{G_IO_ERROR, G_IO_ERROR_TIMED_OUT, nullptr};
    return &silence;
}

// An error that names the source and the service it belongs to: what, the source's name in
// quotes, then, and the cause.
void SetNamedError(char **error, const SourceKind &kind, WfwEds *eds, const char *uid,
                   const char *then, const GError *cause) {
    ESource *source = eds->registry ? e_source_registry_ref_source(eds->registry, uid) : nullptr;
    gchar *name = source ? e_source_dup_display_name(source) : g_strdup(uid);
    gchar *text = g_strconcat(kind.what, " \u201E", name ? name : "", "\u201C ", then, nullptr);
    SetError(error, text, cause, kind.words);
    g_free(text);
    g_free(name);
    if (source)
        g_object_unref(source);
}

ESource *RefSource(WfwEds *eds, const char *uid, char **error) {
    ESource *source =
        uid && eds->registry ? e_source_registry_ref_source(eds->registry, uid) : nullptr;
    if (!source)
        SetError(error, "Die Quelle gibt es nicht mehr", nullptr);
    return source;
}

// Connects to an address book or calendar, bounded: a factory that does not start or answer
// in time is marked silent, and its further sources are named at once.
template <typename Connect>
EClient *ConnectSource(WfwEds *eds, const SourceKind &kind, WfwEds::Factory &factory,
                       const char *uid, char **error, Connect connect) {
    const char *const failure = "kann nicht geöffnet werden";
    if (factory.silent) {
        SetNamedError(error, kind, eds, uid, failure, Silence());
        return nullptr;
    }
    GError *cause = nullptr;
    if (!factory.started) {
        if (!StartService(eds->bus, kind.busName, kStartTimeoutMs, &cause)) {
            factory.silent = IsSilence(cause);
            SetNamedError(error, kind, eds, uid, failure, cause);
            g_clear_error(&cause);
            return nullptr;
        }
        factory.started = true;
    }
    ESource *source = RefSource(eds, uid, error);
    if (!source)
        return nullptr;
    const CallDeadline deadline(kCallTimeoutMs);
    EClient *client = connect(source, deadline.Cancellable(), &cause);
    g_object_unref(source);
    if (!client) {
        const bool silent = deadline.Expired() || IsSilence(cause);
        if (silent)
            factory.silent = true;
        SetNamedError(error, kind, eds, uid, failure, silent ? Silence() : cause);
        g_clear_error(&cause);
    }
    return client;
}

EBookClient *Book(WfwEds *eds, const char *uid, char **error) {
    if (!uid)
        return nullptr;
    const auto found = eds->books.find(uid);
    if (found != eds->books.end())
        return found->second;
    EClient *client = ConnectSource(eds, kBooks, eds->bookFactory, uid, error,
                                    [](ESource *source, GCancellable *cancellable, GError **cause) {
                                        // A wait of 0 would wait for ever for the backend to come
                                        // online; (guint32) -1 does not wait at all.
                                        return e_book_client_connect_sync(source, guint32(-1),
                                                                          cancellable, cause);
                                    });
    if (!client)
        return nullptr;
    auto *book = E_BOOK_CLIENT(client);
    eds->books.emplace(uid, book);
    return book;
}

ECalClient *Calendar(WfwEds *eds, const char *uid, char **error) {
    if (!uid)
        return nullptr;
    const auto found = eds->calendars.find(uid);
    if (found != eds->calendars.end())
        return found->second;
    EClient *client =
        ConnectSource(eds, kCalendars, eds->calendarFactory, uid, error,
                      [](ESource *source, GCancellable *cancellable, GError **cause) {
                          return e_cal_client_connect_sync(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS,
                                                           guint32(-1), cancellable, cause);
                      });
    if (!client)
        return nullptr;
    auto *calendar = E_CAL_CLIENT(client);
    // Floating times are local ones.
    if (eds->localZone)
        e_cal_client_set_default_timezone(calendar, eds->localZone);
    eds->calendars.emplace(uid, calendar);
    return calendar;
}

// The contact's card. One not yet parsed comes out as the service stored it, without the
// cost of parsing it: the program reads it with its own rules anyway.
gchar *CardText(EContact *contact) {
    return e_vcard_to_string(E_VCARD(contact), EVC_FORMAT_VCARD_30);
}

// The contact of that UID; nullptr with *missing set when the book has none.
EContact *FetchContact(EBookClient *book, const char *uid, bool *missing, char **error) {
    GError *cause = nullptr;
    EContact *contact = nullptr;
    *missing = false;
    const CallDeadline deadline(kCallTimeoutMs);
    if (e_book_client_get_contact_sync(book, uid, &contact, deadline.Cancellable(), &cause))
        return contact;
    if (deadline.Expired())
        SetError(error, "Das Adressbuch des Desktops antwortet nicht", nullptr);
    else if (g_error_matches(cause, E_BOOK_CLIENT_ERROR, E_BOOK_CLIENT_ERROR_CONTACT_NOT_FOUND))
        *missing = true;
    else
        SetError(error, "Der Kontakt kann nicht gelesen werden", cause);
    g_clear_error(&cause);
    return nullptr;
}

WfwEdsTime ToTime(const ICalTime *time) {
    WfwEdsTime result{};
    ICalTimezone *zone = i_cal_time_get_timezone(time);
    if (!i_cal_time_is_date(time) && (i_cal_time_is_utc(time) || zone)) {
        result.secondsSinceEpoch =
            i_cal_time_as_timet_with_zone(time, zone ? zone : i_cal_timezone_get_utc_timezone());
        return result;
    }
    result.year = i_cal_time_get_year(time);
    result.month = i_cal_time_get_month(time);
    result.day = i_cal_time_get_day(time);
    result.isDate = i_cal_time_is_date(time) ? 1 : 0;
    if (!result.isDate) {
        result.hour = i_cal_time_get_hour(time);
        result.minute = i_cal_time_get_minute(time);
        result.second = i_cal_time_get_second(time);
        result.isFloating = 1;
    }
    return result;
}

struct Occurrences {
    WfwEdsEventFn fn;
    void *data;
    bool repeating;
};

gboolean ReportOccurrence(ICalComponent *component, ICalTime *start, ICalTime *end, gpointer data,
                          GCancellable *, GError **) {
    const auto *occurrences = static_cast<const Occurrences *>(data);
    WfwEdsEvent event{};
    event.uid = i_cal_component_get_uid(component);
    event.summary = i_cal_component_get_summary(component);
    event.location = i_cal_component_get_location(component);
    event.repeating = occurrences->repeating ? 1 : 0;
    event.start = ToTime(start);
    // The service makes up an end for an event without one; only a real one counts.
    ICalProperty *dtend = i_cal_component_get_first_property(component, I_CAL_DTEND_PROPERTY);
    ICalProperty *duration = i_cal_component_get_first_property(component, I_CAL_DURATION_PROPERTY);
    event.hasEnd = (dtend || duration) && end ? 1 : 0;
    if (dtend)
        g_object_unref(dtend);
    if (duration)
        g_object_unref(duration);
    if (event.hasEnd)
        event.end = ToTime(end);
    occurrences->fn(occurrences->data, &event);
    return TRUE;
}

} // namespace

WFW_EDS_EXPORT int wfw_eds_interface(void) {
    return WFW_EDS_INTERFACE;
}

WFW_EDS_EXPORT void wfw_eds_free(void *text) {
    g_free(text);
}

WFW_EDS_EXPORT void wfw_eds_close(WfwEds *eds) {
    if (!eds)
        return;
    for (auto &[uid, book] : eds->books)
        g_object_unref(book);
    for (auto &[uid, calendar] : eds->calendars)
        g_object_unref(calendar);
    if (eds->registry)
        g_object_unref(eds->registry);
    if (eds->bus)
        g_object_unref(eds->bus);
    delete eds;
}

WFW_EDS_EXPORT WfwEds *wfw_eds_open(int timeoutMs, const char *localZone, char **error) {
    if (error)
        *error = nullptr;
    if (!HasSessionBus()) {
        SetError(error, "Kein Sitzungsbus", nullptr);
        return nullptr;
    }
    const gint64 deadline = g_get_monotonic_time() + gint64(timeoutMs) * 1000;
    const auto remainingMs = [deadline] { return int((deadline - g_get_monotonic_time()) / 1000); };
    auto *eds = new WfwEds;
    GError *cause = nullptr;
    eds->bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &cause);
    if (!eds->bus) {
        SetError(error, "Kein Sitzungsbus", cause);
        g_clear_error(&cause);
        wfw_eds_close(eds);
        return nullptr;
    }
    // The service's clients share this connection; the bus going away (the session ending)
    // must not end the program, as GLib would by default.
    g_dbus_connection_set_exit_on_close(eds->bus, FALSE);
    // A registry that does not start or answer in time is there but silent: the caller gets
    // it without sources and with the trouble, so that it can name it and read the rest.
    const auto silentOrNone = [eds, error](GError *cause) -> WfwEds * {
        if (!IsSilence(cause)) {
            SetError(error, "Der Adressbuchdienst des Desktops ist nicht erreichbar", cause);
            g_error_free(cause);
            wfw_eds_close(eds);
            return nullptr;
        }
        SetError(error, "Die Adressbücher und Kalender des Desktops können nicht gelesen werden",
                 cause);
        g_error_free(cause);
        return eds;
    };
    if (!StartService(eds->bus, kRegistryService, remainingMs(), &cause))
        return silentOrNone(cause);
    // A registry that took its name but does not answer would hold up the registry's own
    // connecting for 25 s: one call with the rest of the time first.
    GVariant *reply = g_dbus_connection_call_sync(
        eds->bus, kRegistryService, "/org/gnome/evolution/dataserver/SourceManager",
        "org.freedesktop.DBus.ObjectManager", "GetManagedObjects", nullptr, nullptr,
        G_DBUS_CALL_FLAGS_NO_AUTO_START, remainingMs() > 0 ? remainingMs() : 1, nullptr, &cause);
    if (!reply)
        return silentOrNone(cause);
    g_variant_unref(reply);
    eds->registry = e_source_registry_new_sync(nullptr, &cause);
    if (!eds->registry) {
        SetError(error, "Die Quellen des Adressbuchs sind nicht lesbar", cause);
        g_clear_error(&cause);
        wfw_eds_close(eds);
        return nullptr;
    }
    // Without the service on the bus the registry comes up empty rather than failing.
    ESource *book = e_source_registry_ref_source(eds->registry, "system-address-book");
    if (!book) {
        SetError(error, "Kein Adressbuch", nullptr);
        wfw_eds_close(eds);
        return nullptr;
    }
    g_object_unref(book);
    if (localZone && *localZone)
        eds->localZone = i_cal_timezone_get_builtin_timezone(localZone);
    return eds;
}

WFW_EDS_EXPORT void wfw_eds_sources(WfwEds *eds, WfwEdsSourceFn fn, void *data) {
    if (!eds->registry)
        return; // it did not answer
    const struct {
        const char *extension;
        int kind;
        const char *defaultUid;
    } kinds[] = {{E_SOURCE_EXTENSION_ADDRESS_BOOK, WFW_EDS_CONTACTS, "system-address-book"},
                 {E_SOURCE_EXTENSION_CALENDAR, WFW_EDS_CALENDAR, "system-calendar"}};
    for (const auto &kind : kinds) {
        GList *sources = e_source_registry_list_enabled(eds->registry, kind.extension);
        for (GList *item = sources; item; item = item->next) {
            auto *source = static_cast<ESource *>(item->data);
            if (kind.kind == WFW_EDS_CALENDAR && IsBirthdayCalendar(source))
                continue;
            gchar *name = e_source_dup_display_name(source);
            const WfwEdsSource entry{e_source_get_uid(source), name ? name : "", kind.kind,
                                     g_strcmp0(e_source_get_uid(source), kind.defaultUid) == 0};
            fn(data, &entry);
            g_free(name);
        }
        g_list_free_full(sources, g_object_unref);
    }
}

WFW_EDS_EXPORT int wfw_eds_contacts(WfwEds *eds, const char *sourceUid, WfwEdsContactFn fn,
                                    void *data, char **error) {
    EBookClient *book = Book(eds, sourceUid, error);
    if (!book)
        return -1;
    EBookQuery *query = e_book_query_any_field_contains("");
    gchar *expression = e_book_query_to_string(query);
    e_book_query_unref(query);
    GSList *contacts = nullptr;
    GError *cause = nullptr;
    const CallDeadline deadline(kCallTimeoutMs);
    const gboolean ok = e_book_client_get_contacts_sync(book, expression, &contacts,
                                                        deadline.Cancellable(), &cause);
    g_free(expression);
    if (!ok) {
        const bool silent = deadline.Expired() || IsSilence(cause);
        if (silent)
            eds->bookFactory.silent = true;
        SetNamedError(error, kBooks, eds, sourceUid, "kann nicht gelesen werden",
                      silent ? Silence() : cause);
        g_clear_error(&cause);
        return -1;
    }
    for (GSList *item = contacts; item; item = item->next) {
        auto *contact = static_cast<EContact *>(item->data);
        gchar *card = CardText(contact);
        fn(data, card);
        g_free(card);
    }
    g_slist_free_full(contacts, g_object_unref);
    return 0;
}

WFW_EDS_EXPORT int wfw_eds_contact(WfwEds *eds, const char *sourceUid, const char *contactUid,
                                   char **vcard, char **error) {
    *vcard = nullptr;
    EBookClient *book = Book(eds, sourceUid, error);
    if (!book)
        return -1;
    bool missing = false;
    EContact *contact = FetchContact(book, contactUid, &missing, error);
    if (!contact)
        return missing ? 0 : -1;
    *vcard = CardText(contact);
    g_object_unref(contact);
    return 0;
}

WFW_EDS_EXPORT int wfw_eds_replace_contact(WfwEds *eds, const char *sourceUid,
                                           const char *contactUid, const char *newVcard,
                                           char **stored, char **error) {
    *stored = nullptr;
    EBookClient *book = Book(eds, sourceUid, error);
    if (!book)
        return -1;
    bool missing = false;
    EContact *replacement = e_contact_new_from_vcard_with_uid(newVcard, contactUid);
    GError *cause = nullptr;
    const CallDeadline deadline(kCallTimeoutMs);
    const gboolean ok = e_book_client_modify_contact_sync(
        book, replacement, E_BOOK_OPERATION_FLAG_NONE, deadline.Cancellable(), &cause);
    g_object_unref(replacement);
    if (!ok) {
        const bool gone =
            g_error_matches(cause, E_BOOK_CLIENT_ERROR, E_BOOK_CLIENT_ERROR_CONTACT_NOT_FOUND);
        if (deadline.Expired())
            SetError(error, "Das Adressbuch des Desktops antwortet nicht", nullptr);
        else if (!gone)
            SetError(error, "Der Kontakt kann nicht gespeichert werden", cause);
        g_clear_error(&cause);
        return gone ? 1 : -1;
    }
    EContact *written = FetchContact(book, contactUid, &missing, error);
    if (!written)
        return missing ? 1 : -1;
    *stored = CardText(written);
    g_object_unref(written);
    return 0;
}

WFW_EDS_EXPORT int wfw_eds_events(WfwEds *eds, const char *sourceUid, long long from,
                                  long long before, WfwEdsEventFn fn, void *data, char **error) {
    ECalClient *calendar = Calendar(eds, sourceUid, error);
    if (!calendar)
        return -1;
    GSList *components = nullptr;
    GError *cause = nullptr;
    // Renewed with each event: a large calendar may take long as a whole, but the service
    // answers every call of it at once.
    CallDeadline deadline(kCallTimeoutMs);
    if (!e_cal_client_get_object_list_sync(calendar, "#t", &components, deadline.Cancellable(),
                                           &cause)) {
        const bool silent = deadline.Expired() || IsSilence(cause);
        if (silent)
            eds->calendarFactory.silent = true;
        SetNamedError(error, kCalendars, eds, sourceUid, "kann nicht gelesen werden",
                      silent ? Silence() : cause);
        g_clear_error(&cause);
        return -1;
    }
    // A changed occurrence of a series comes with its series' occurrences.
    std::unordered_set<std::string> series;
    for (GSList *item = components; item; item = item->next) {
        auto *component = static_cast<ICalComponent *>(item->data);
        if (!e_cal_util_component_is_instance(component) && i_cal_component_get_uid(component))
            series.insert(i_cal_component_get_uid(component));
    }
    for (GSList *item = components; item; item = item->next) {
        auto *component = static_cast<ICalComponent *>(item->data);
        if (i_cal_component_isa(component) != I_CAL_VEVENT_COMPONENT ||
            i_cal_component_get_status(component) == I_CAL_STATUS_CANCELLED)
            continue;
        const char *uid = i_cal_component_get_uid(component);
        if (e_cal_util_component_is_instance(component) && uid && series.count(uid))
            continue;
        Occurrences occurrences{fn, data, e_cal_util_component_has_recurrences(component) != 0};
        if (occurrences.repeating && before <= from)
            continue;
        deadline.Touch();
        e_cal_client_generate_instances_for_object_sync(
            calendar, component, occurrences.repeating ? time_t(from) : 0,
            occurrences.repeating ? time_t(before) : kAllTimeBefore, deadline.Cancellable(),
            ReportOccurrence, &occurrences);
        if (deadline.Expired())
            break;
    }
    g_slist_free_full(components, g_object_unref);
    if (deadline.Expired()) {
        // The service stopped answering while the occurrences were worked out (it is
        // asked for time zones there): the calendar does not answer.
        eds->calendarFactory.silent = true;
        SetNamedError(error, kCalendars, eds, sourceUid, "kann nicht gelesen werden", Silence());
        return -1;
    }
    return 0;
}
