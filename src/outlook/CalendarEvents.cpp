// Reading the events of a calendar file (iCalendar) in local time.
#include "outlook/CalendarEvents.h"

#include "common/TextCodec.h"
#include "common/TextFile.h"

#include <libical/ical.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace wfw {
namespace {

// A recurrence rule is followed at most this far; more steps mean a rule that never
// reaches the day asked for in reasonable time, and the event keeps its first start.
constexpr int kMaxRecurrenceSteps = 100000;

// Parses iCalendar data with libical and returns its events with start and end in local time, a
// recurring event once, moved to its first occurrence at or after notBefore. ReadCalendarEvents
// brings the bytes to UTF-8 and hands each calendar to ReadCalendar, which first collects the
// separately changed occurrences and then builds the events, asking FirstOccurrenceFrom for the
// recurring ones. Times get their zone in TimeOf before ToLocal converts them. The parsed tree is
// owned by a unique_ptr, and the component and property pointers taken from it are valid only
// while it lives.
struct ComponentDeleter {
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
struct IteratorDeleter {
    void operator()(icalrecur_iterator *iterator) const { icalrecur_iterator_free(iterator); }
};

QDateTime ToLocal(const icaltimetype &time) {
    const QDate date(time.year, time.month, time.day);
    // A date without time names a calendar day, not an instant. Converting it through a zone could
    // move it to the day before or after.
    if (time.is_date)
        return QDateTime(date, QTime(0, 0));
    if (time.zone == nullptr && !icaltime_is_utc(time))
        return QDateTime(date, QTime(time.hour, time.minute, time.second)); // floating time
    // A UTC time may come without a zone pointer, so the UTC zone is filled in. 12:00 UTC then
    // becomes 13:00 on a machine one hour ahead.
    const icaltimezone *zone = time.zone ? time.zone : icaltimezone_get_utc_timezone();
    return QDateTime::fromSecsSinceEpoch(qint64(icaltime_as_timet_with_zone(time, zone)));
}

// notBefore as a time of the same kind as the event's start, for the rule iterator.
icaltimetype InZoneOf(const QDateTime &notBefore, const icaltimetype &start) {
    // A start with a zone needs the same instant expressed in that zone; a floating or date-only
    // start takes the local calendar fields as they are.
    if (start.zone || icaltime_is_utc(start)) {
        const icaltimezone *zone = start.zone ? start.zone : icaltimezone_get_utc_timezone();
        icaltimetype result = icaltime_from_timet_with_zone(time_t(notBefore.toSecsSinceEpoch()),
                                                            start.is_date, zone);
        return result;
    }
    icaltimetype result = icaltime_null_time();
    result.year = notBefore.date().year();
    result.month = notBefore.date().month();
    result.day = notBefore.date().day();
    if (start.is_date) {
        result.is_date = 1;
    } else {
        result.hour = notBefore.time().hour();
        result.minute = notBefore.time().minute();
        result.second = notBefore.time().second();
    }
    return result;
}

// libical returns null for a property the event does not have; that becomes an empty text.
QString TextOf(const char *text) {
    return text ? QString::fromUtf8(text) : QString();
}

// The first start of a recurring event at or after notBefore, skipping excluded and
// separately changed occurrences; nothing when there is none.
std::optional<QDateTime> FirstOccurrenceFrom(icalcomponent *event, const icaltimetype &start,
                                             const QDateTime &notBefore,
                                             const std::set<qint64> &changed) {
    // Keys are milliseconds since the epoch, so an exclusion written in another zone still matches
    // the occurrence at the same instant.
    std::set<qint64> excluded = changed;
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY))
        excluded.insert(
            ToLocal(icalproperty_get_datetime_with_component(p, event)).toMSecsSinceEpoch());
    auto usable = [&](const QDateTime &time) {
        // An occurrence exactly at notBefore still counts.
        return time.isValid() && time >= notBefore && !excluded.count(time.toMSecsSinceEpoch());
    };

    // The earliest usable start found so far, carried from the single dates into the rules so that
    // they compete with each other.
    std::optional<QDateTime> best;
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype rdate = icalproperty_get_rdate(p);
        // An RDATE holds either a time or a period; of a period only the start matters here.
        icaltimetype time = icaltime_is_null_time(rdate.time) ? rdate.period.start : rdate.time;
        // Without a zone ToLocal would read the time as floating, so it takes over the zone of the
        // event's start.
        if (!time.zone && !icaltime_is_utc(time))
            time.zone = start.zone;
        const QDateTime local = ToLocal(time);
        if (usable(local) && (!best || local < *best))
            best = local;
    }

    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(p);
        std::unique_ptr<icalrecur_iterator, IteratorDeleter> iterator(
            icalrecur_iterator_new(rule, start));
        // A rule libical cannot iterate is passed over; the event's other rules and dates still
        // count.
        if (!iterator)
            continue;
        // Jump close to the day asked for where the rule allows it (not with COUNT).
        if (rule.count == 0 && ToLocal(start) < notBefore)
            icalrecur_iterator_set_start(iterator.get(), InZoneOf(notBefore.addDays(-1), start));
        for (int step = 0; step < kMaxRecurrenceSteps; ++step) {
            const icaltimetype next = icalrecur_iterator_next(iterator.get());
            // The null time marks the end of a rule limited by COUNT or UNTIL.
            if (icaltime_is_null_time(next))
                break;
            const QDateTime local = ToLocal(next);
            // A rule yields its occurrences in ascending order, so nothing after this one can beat
            // best. With an extra date on 5 May as best, a weekly rule that reaches 7 May is done.
            if (best && local >= *best)
                break;
            if (usable(local)) {
                best = local;
                break;
            }
        }
    }
    return best;
}

// The zone of a TZID: the calendar's own VTIMEZONE first, then the zones libical knows.
// Zones libical knows live as long as the process, so they are looked up once.
icaltimezone *ZoneOf(icalcomponent *calendar, const char *tzid) {
    // Not put into the map below: this zone belongs to the calendar and is freed with it, and
    // another calendar may define the same TZID differently.
    if (icaltimezone *own = icalcomponent_get_timezone(calendar, tzid))
        return own;
    static std::map<std::string, icaltimezone *> known;
    const auto it = known.find(tzid);
    if (it != known.end())
        return it->second;
    icaltimezone *zone = icaltimezone_get_builtin_timezone_from_tzid(tzid);
    // The first lookup expects libical's own form of TZID, this one a plain location name such as
    // "Europe/Berlin".
    if (!zone)
        zone = icaltimezone_get_builtin_timezone(tzid);
    // A null result is stored too, so an unknown TZID is searched for only once.
    known.emplace(tzid, zone);
    return zone;
}

// The date-time value of a DTSTART or DTEND property with its time zone resolved.
icaltimetype TimeOf(icalcomponent *calendar, icalproperty *property) {
    icalvalue *value = icalproperty_get_value(property);
    if (!value)
        return icaltime_null_time();
    icaltimetype time = icalvalue_get_datetime(value);
    if (icalparameter *tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER)) {
        // Dates stay without a zone. A name that ZoneOf cannot resolve leaves the time as it was
        // parsed.
        if (const char *name = icalparameter_get_tzid(tzid); name && !time.is_date)
            if (icaltimezone *zone = ZoneOf(calendar, name))
                time = icaltime_set_timezone(&time, zone);
    }
    return time;
}

bool IsRecurring(icalcomponent *event) {
    return icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY) ||
           icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY);
}

void ReadCalendar(icalcomponent *calendar, const QDateTime &notBefore,
                  std::vector<CalendarEvent> &events) {
    // Occurrences changed on their own, by event UID: the recurring event leaves them out.
    std::map<QString, std::set<qint64>> changed;
    // A pass of its own, because a changed occurrence may stand before or after its recurring
    // event in the file.
    for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
         event; event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        if (!icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY))
            continue;
        // RECURRENCE-ID is the start the occurrence had before the change, thus the one the rule
        // would still produce.
        const icaltimetype id = icalcomponent_get_recurrenceid(event);
        if (!icaltime_is_null_time(id) && icaltime_is_valid_time(id))
            changed[TextOf(icalcomponent_get_uid(event))].insert(ToLocal(id).toMSecsSinceEpoch());
    }

    for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
         event; event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        icalproperty *startProperty =
            icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
        if (!startProperty)
            continue;
        const icaltimetype start = TimeOf(calendar, startProperty);
        // An event without a usable start is dropped, and reading goes on with the next one.
        if (icaltime_is_null_time(start) || !icaltime_is_valid_time(start))
            continue;
        CalendarEvent result;
        result.allDay = start.is_date;
        result.start = ToLocal(start);
        if (!result.start.isValid())
            continue;
        icaltimetype end = icaltime_null_time();
        if (icalproperty *endProperty =
                icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY))
            end = TimeOf(calendar, endProperty);
        else if (icalproperty *duration =
                     icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY))
            end = icaltime_add(start, icalproperty_get_duration(duration));
        // DTEND wins over DURATION; an end that is missing or invalid is left to the default
        // below.
        if (!icaltime_is_null_time(end) && icaltime_is_valid_time(end))
            result.end = ToLocal(end);
        // DTEND of an all-day event is the day after its last, so a single day on 5 March ends on
        // 6 March. A timed event without an end gets length zero.
        if (!result.end.isValid())
            result.end = result.allDay ? result.start.addDays(1) : result.start;
        result.subject = TextOf(icalcomponent_get_summary(event));
        result.location = TextOf(icalcomponent_get_location(event));

        // A changed occurrence is listed as an event of its own at its new start and is not
        // expanded again.
        const bool isChange = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
        if (!isChange && IsRecurring(event)) {
            const auto it = changed.find(TextOf(icalcomponent_get_uid(event)));
            const std::set<qint64> none;
            if (const auto occurrence = FirstOccurrenceFrom(
                    event, start, notBefore, it == changed.end() ? none : it->second)) {
                // Both lengths have to be taken before start is overwritten. All-day events move
                // by days, since a day with a clock change has 23 or 25 hours and adding seconds
                // would miss midnight.
                const qint64 length = result.start.secsTo(result.end);
                const qint64 days = result.start.daysTo(result.end);
                result.start = *occurrence;
                result.end =
                    result.allDay ? occurrence->addDays(days) : occurrence->addSecs(length);
            }
        }
        // Single events, and recurring ones without a further occurrence, are added with their own
        // start even when it lies before notBefore.
        events.push_back(std::move(result));
    }
}

} // namespace

std::vector<CalendarEvent> ReadCalendarEvents(const QByteArray &ics, const QDateTime &notBefore) {
    // Applies to the whole process: with fatal errors on, libical would abort the program on an
    // error instead of returning it.
    icalerror_set_errors_are_fatal(0);
    QByteArray utf8 = ics;
    // Calendars from the Windows world may come in UTF-16 or Windows-1252.
    if (!IsValidUtf8(ics) || ics.startsWith("\xEF\xBB\xBF") || ics.startsWith("\xFF\xFE") ||
        ics.startsWith("\xFE\xFF"))
        utf8 = DecodeTextFile(ics).Lines().join(QLatin1Char('\n')).toUtf8();
    std::vector<CalendarEvent> events;
    std::unique_ptr<icalcomponent, ComponentDeleter> root(
        icalparser_parse_string(utf8.constData()));
    // Data that yields no component gives an empty list, not an exception.
    if (!root)
        return events;
    switch (icalcomponent_isa(root.get())) {
    case ICAL_VCALENDAR_COMPONENT:
    case ICAL_VEVENT_COMPONENT:
        break;
    default:
        // Several calendars in one file come under a common root. They are read one by one, so the
        // changed occurrences and time zones of one do not affect another.
        for (icalcomponent *calendar =
                 icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
             calendar;
             calendar = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
            ReadCalendar(calendar, notBefore, events);
        return events;
    }
    if (icalcomponent_isa(root.get()) == ICAL_VEVENT_COMPONENT) {
        // A bare event without its calendar around it.
        std::unique_ptr<icalcomponent, ComponentDeleter> wrapper(icalcomponent_new_vcalendar());
        // The wrapper takes over the event and frees it. Without release() both pointers would
        // free the same component.
        icalcomponent_add_component(wrapper.get(), root.release());
        ReadCalendar(wrapper.get(), notBefore, events);
    } else {
        ReadCalendar(root.get(), notBefore, events);
    }
    return events;
}

} // namespace wfw
