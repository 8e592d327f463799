// SPDX-License-Identifier: GPL-3.0-or-later
/* The desktop's address book service (Evolution Data Server) as a plugin of our own: a plain
 * C interface, so that the program loads the service's libraries only when it reads from it,
 * and runs on without them. Texts are UTF-8; every text the plugin hands out is freed with
 * wfw_eds_free. */
#ifndef WFW_EDS_PLUGIN_H
#define WFW_EDS_PLUGIN_H

#ifdef __cplusplus
extern "C" {
#endif

/* Raised when a function below changes its meaning; the loader refuses another version. */
#define WFW_EDS_INTERFACE 4

typedef struct WfwEds WfwEds;

enum WfwEdsSourceKind { WFW_EDS_CONTACTS = 1, WFW_EDS_CALENDAR = 2 };

typedef struct {
    const char *uid;
    const char *name; /* as the user sees it */
    int kind;         /* WfwEdsSourceKind */
    int isDefault;    /* the system address book or the system calendar */
} WfwEdsSource;

/* A time of an event: a date (isDate), a wall-clock time without zone (isFloating), or
 * a moment (secondsSinceEpoch, the other fields then empty). */
typedef struct {
    int year, month, day, hour, minute, second;
    int isDate;
    int isFloating;
    long long secondsSinceEpoch;
} WfwEdsTime;

typedef struct {
    const char *uid;
    const char *summary;
    const char *location;
    int repeating; /* the times are those of one occurrence */
    WfwEdsTime start;
    WfwEdsTime end;
    int hasEnd;
} WfwEdsEvent;

typedef void (*WfwEdsSourceFn)(void *data, const WfwEdsSource *source);
typedef void (*WfwEdsContactFn)(void *data, const char *vcard);
typedef void (*WfwEdsEventFn)(void *data, const WfwEdsEvent *event);

int wfw_eds_interface(void);

/* Connects to the service within about timeoutMs, also when it hangs or is missing. NULL
 * when it is not there (no bus, not installed, no address book); *error then holds why (may
 * be NULL). A service that is there but does not answer in time gives a connection without
 * sources, with *error set to a message that names the trouble. localZone is the IANA name
 * of the local time zone, for times without zone. */
WfwEds *wfw_eds_open(int timeoutMs, const char *localZone, char **error);
void wfw_eds_close(WfwEds *eds);
void wfw_eds_free(void *text);

/* The enabled address books and calendars; the calendar of birthdays made from the
 * contacts is none of them. */
void wfw_eds_sources(WfwEds *eds, WfwEdsSourceFn fn, void *data);

/* Each contact of an address book as a vCard 3.0 text (its UID in it). 0 on success. */
int wfw_eds_contacts(WfwEds *eds, const char *sourceUid, WfwEdsContactFn fn, void *data,
                     char **error);
/* The one contact of that UID; *vcard is NULL when it is not there. 0 on success. */
int wfw_eds_contact(WfwEds *eds, const char *sourceUid, const char *contactUid, char **vcard,
                    char **error);
/* Replaces the contact by newVcard: 0 done (*stored then holds the contact as stored), 1 not
 * there any more, -1 error. */
int wfw_eds_replace_contact(WfwEds *eds, const char *sourceUid, const char *contactUid,
                            const char *newVcard, char **stored, char **error);

/* The events of a calendar, cancelled ones left out. A single event comes once with its own
 * times; a repeating one with each of its occurrences that touch [from, before) (seconds
 * since the epoch), as the service expands them; without a span (before <= from) repeating
 * events are left out. 0 on success. */
int wfw_eds_events(WfwEds *eds, const char *sourceUid, long long from, long long before,
                   WfwEdsEventFn fn, void *data, char **error);

#ifdef __cplusplus
}
#endif

#endif
