// SPDX-License-Identifier: GPL-3.0-or-later
// eds_fill contacts FILE... | events FILE... | card UID: puts the cards of vCard files into the
// system address book, or the events of iCalendar files into the system calendar, of the
// desktop's address book service on the session bus, or shows a contact as stored; for tests
// and benchmarks.
#include <libebook/libebook.h>
#include <libecal/libecal.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Loads test data into the desktop's address book or calendar, or prints one stored contact. The
// main function picks the mode and reads the files, then FillContacts or FillEvents cuts the text
// into cards or events and sends them to a client opened on the system source. SystemSource and
// SystemBook return null on failure, after which the caller gives up. Fail writes the reason to
// standard error and returns 1, so its result can be passed straight on as the exit status; a null
// error leaves the reason empty.
int Fail(const char *what, GError *error) {
    std::fprintf(stderr, "eds_fill: %s: %s\n", what, error ? error->message : "");
    return 1;
}

// Returns a reference the caller has to release, or null if the registry cannot be opened or has
// no source with this uid.
ESource *SystemSource(const char *uid) {
    GError *error = nullptr;
    ESourceRegistry *registry = e_source_registry_new_sync(nullptr, &error);
    if (!registry) {
        Fail("registry", error);
        return nullptr;
    }
    ESource *source = e_source_registry_ref_source(registry, uid);
    // The source carries its own reference, so the registry can go before the source is used.
    g_object_unref(registry);
    return source;
}

EClient *SystemBook() {
    ESource *source = SystemSource("system-address-book");
    if (!source) {
        Fail("no system address book", nullptr);
        return nullptr;
    }
    GError *error = nullptr;
    // With -1 as the waiting time the call does not wait for the backend to be fully connected to
    // its store.
    EClient *client = e_book_client_connect_sync(source, guint32(-1), nullptr, &error);
    g_object_unref(source);
    if (!client)
        Fail("connect", error);
    return client;
}

// Prints the contact in vCard 3.0 form, whatever form it was added in. A failed lookup is reported
// under the uid.
int ShowCard(const char *uid) {
    EClient *client = SystemBook();
    if (!client)
        return 1;
    EContact *contact = nullptr;
    GError *error = nullptr;
    if (!e_book_client_get_contact_sync(E_BOOK_CLIENT(client), uid, &contact, nullptr, &error))
        return Fail(uid, error);
    gchar *card = e_vcard_to_string(E_VCARD(contact), EVC_FORMAT_VCARD_30);
    std::fputs(card, stdout);
    g_free(card);
    g_object_unref(contact);
    g_object_unref(client);
    return 0;
}

// Finds cards by their BEGIN and END marks alone, so the text may be several files joined
// together, and anything between cards is ignored.
int FillContacts(const std::string &text) {
    EClient *client = SystemBook();
    if (!client)
        return 1;
    GError *error = nullptr;
    // Cards are added in batches, as one call for ten thousand would take long.
    GSList *batch = nullptr;
    int inBatch = 0;
    // Sends the cards collected so far and starts a new batch. An empty batch counts as success
    // without a call, which matters at the end when the number of cards is an exact multiple of
    // 500.
    const auto flush = [&]() -> bool {
        if (!batch)
            return true;
        // Cards are prepended, which is quick for a linked list, so the batch has to be turned
        // round to get back the order of the file.
        batch = g_slist_reverse(batch);
        const gboolean ok = e_book_client_add_contacts_sync(
            E_BOOK_CLIENT(client), batch, E_BOOK_OPERATION_FLAG_NONE, nullptr, nullptr, &error);
        // The batch is released whether or not the call succeeded; the result was saved
        // beforehand.
        g_slist_free_full(batch, g_object_unref);
        batch = nullptr;
        inBatch = 0;
        return ok;
    };
    size_t at = 0;
    for (;;) {
        const size_t begin = text.find("BEGIN:VCARD", at);
        if (begin == std::string::npos)
            break;
        const size_t end = text.find("END:VCARD", begin);
        if (end == std::string::npos)
            break;
        // Moves past the END mark first, so the card cut out below includes it and the next search
        // starts behind it.
        at = end + std::strlen("END:VCARD");
        const std::string card = text.substr(begin, at - begin);
        batch = g_slist_prepend(batch, e_contact_new_from_vcard(card.c_str()));
        // The 500th card triggers the sending: 1200 cards go out as 500, 500 and, after the loop,
        // 200.
        if (++inBatch == 500 && !flush())
            return Fail("add contacts", error);
    }
    if (!flush())
        return Fail("add contacts", error);
    g_object_unref(client);
    return 0;
}

// Stores the time zones of one calendar first and then its events, because events name their zones
// by identifier.
int FillEvents(const std::string &text) {
    ESource *source = SystemSource("system-calendar");
    if (!source)
        return Fail("no system calendar", nullptr);
    GError *error = nullptr;
    EClient *client = e_cal_client_connect_sync(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS,
                                                guint32(-1), nullptr, &error);
    g_object_unref(source);
    if (!client)
        return Fail("connect", error);
    ICalComponent *calendar = i_cal_parser_parse_string(text.c_str());
    if (!calendar)
        return Fail("not an iCalendar file", nullptr);
    for (ICalComponent *zone =
             i_cal_component_get_first_component(calendar, I_CAL_VTIMEZONE_COMPONENT);
         zone; zone = i_cal_component_get_next_component(calendar, I_CAL_VTIMEZONE_COMPONENT)) {
        ICalTimezone *timezone = i_cal_timezone_new();
        // The zone gets a copy, so it does not share the component the calendar still holds.
        i_cal_timezone_set_component(timezone, i_cal_component_clone(zone));
        if (!e_cal_client_add_timezone_sync(E_CAL_CLIENT(client), timezone, nullptr, &error))
            return Fail("add time zone", error);
        g_object_unref(timezone);
        g_object_unref(zone);
    }
    GSList *events = nullptr;
    for (ICalComponent *event =
             i_cal_component_get_first_component(calendar, I_CAL_VEVENT_COMPONENT);
         event; event = i_cal_component_get_next_component(calendar, I_CAL_VEVENT_COMPONENT)) {
        // Copies the event, as the reference from the loop is released right after and the
        // calendar goes later.
        events = g_slist_prepend(events, i_cal_component_clone(event));
        g_object_unref(event);
    }
    events = g_slist_reverse(events);
    // All events go in one call, in file order after the reversal above.
    const gboolean ok = e_cal_client_create_objects_sync(
        E_CAL_CLIENT(client), events, E_CAL_OPERATION_FLAG_NONE, nullptr, nullptr, &error);
    g_slist_free_full(events, g_object_unref);
    g_object_unref(calendar);
    g_object_unref(client);
    return ok ? 0 : Fail("add events", error);
}

} // namespace

int main(int argc, char **argv) {
    // Needs a mode and at least one file or UID. Wrong usage ends with 2, a failed operation with
    // 1.
    if (argc < 3) {
        std::fprintf(stderr, "usage: eds_fill contacts|events FILE... | card UID\n");
        return 2;
    }
    // Handled before the files are read, because here the argument is a UID and not a path.
    if (std::strcmp(argv[1], "card") == 0)
        return ShowCard(argv[2]);
    std::string text;
    // Runs for both filling modes, so an unreadable file ends the program before anything is
    // stored.
    for (int i = 2; i < argc; ++i) {
        gchar *contents = nullptr;
        gsize length = 0;
        GError *error = nullptr;
        if (!g_file_get_contents(argv[i], &contents, &length, &error))
            return Fail(argv[i], error);
        // Appends by length, since the contents of all files are joined into one text for the
        // contacts.
        text.append(contents, length);
        g_free(contents);
    }
    if (std::strcmp(argv[1], "contacts") == 0)
        return FillContacts(text);
    if (std::strcmp(argv[1], "events") == 0) {
        // Each file is a calendar of its own.
        int status = 0;
        // Stops at the first file that fails; events from the files before it remain in the
        // calendar.
        for (int i = 2; i < argc && status == 0; ++i) {
            gchar *contents = nullptr;
            g_file_get_contents(argv[i], &contents, nullptr, nullptr);
            status = FillEvents(contents ? contents : "");
            g_free(contents);
        }
        return status;
    }
    std::fprintf(stderr, "usage: eds_fill contacts|events FILE... | card UID\n");
    return 2;
}
