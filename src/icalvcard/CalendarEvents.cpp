// SPDX-License-Identifier: GPL-3.0-or-later
// The events of a calendar file (iCalendar) in local time, each with its first occurrence
// in a span of time: the one reading of calendars behind the store's calendar folders and
// the calendar file reader.
#include "icalvcard/CalendarEvents.h"

#include "icalvcard/CalendarRecurrence.h"
#include "icalvcard/CalendarText.h"
#include "icalvcard/CalendarTime.h"
#include "icalvcard/IcalLibrary.h"

#include <QHash>

#include <algorithm>

namespace wfw {
namespace {

// A calendar defines the few zones its events use; the definitions beyond these many are
// not kept, so that a hostile file cannot fill the memory with them.
constexpr size_t kMaxZoneDefinitions = 1000;

// An event without a STATUS counts as taking place, and the case of the value does not matter.
bool IsCancelled(const CalendarEventText &event) {
    return event.status.given() &&
           TrimmedValue(event.status.value).compare("CANCELLED", Qt::CaseInsensitive) == 0;
}

// The end an event gives by its DURATION: seconds after the start; nothing without a
// duration libical reads.
std::optional<qint64> DurationSeconds(const CalendarProperty &duration) {
    if (!duration.given())
        return std::nullopt;
    // libical expects a C string ending in a zero byte, which a view into the calendar text does
    // not promise; the copy has one and lives until the parse is done.
    const QByteArray text = TrimmedValue(duration.value).toByteArray();
    const icaldurationtype parsed = Ical().durationtype_from_string(text.constData());
    if (Ical().durationtype_is_bad_duration(parsed))
        return std::nullopt;
    // "PT1H30M" becomes 5400, and a negative duration such as "-PT15M" becomes -900.
    return qint64(Ical().durationtype_as_int(parsed));
}

} // namespace

std::vector<CalendarEvent> ReadCalendarEvents(const QByteArray &ics, const QTimeZone &localZone,
                                              const std::optional<CalendarSpan> &span,
                                              RecurrenceBudget *budget) {
    // The fixed span becomes a function that ignores its event. Without a span an empty function
    // is passed, which switches off the search for occurrences altogether.
    return ReadCalendarEvents(ics, localZone,
                              span ? CalendarSpanFor([span](const CalendarEvent &) { return span; })
                                   : CalendarSpanFor(),
                              budget);
}

std::vector<CalendarEvent> ReadCalendarEvents(const QByteArray &ics, const QTimeZone &localZone,
                                              const CalendarSpanFor &spanFor,
                                              RecurrenceBudget *budget) {
    std::vector<CalendarEvent> events;
    ForEachCalendarEvent(
        ics, localZone, spanFor,
        [&events](CalendarEvent &&event) { events.push_back(std::move(event)); }, budget);
    return events;
}

QString SkippedRepetitionsNote(const QString &file, int skipped, const QStringList &summaries) {
    if (skipped <= 0)
        return {};
    // The first few by name, so that the reader knows which; the rest as a count.
    constexpr int kNamed = 3;
    // Counted in UTF-16 units, not in visible characters.
    constexpr int kLongestName = 60;
    QStringList names;
    for (const QString &summary : summaries.mid(0, std::min(skipped, kNamed))) {
        // A summary of more than 60 units is cut to 60, or to 59 when the 60th is the first half
        // of a surrogate pair, so that no half character is left at the end.
        const QString text = summary.trimmed();
        names << (text.isEmpty() ? QStringLiteral("ein Termin ohne Titel")
                  : text.size() > kLongestName
                      ? QStringLiteral("\u201E%1…\u201C")
                            .arg(text.left(kLongestName -
                                           int(text[kLongestName - 1].isHighSurrogate()))
                                     .trimmed())
                      : QStringLiteral("\u201E%1\u201C").arg(text));
    }
    // With 5 skipped and 3 named, rest is 2 and the list ends in "und 2 weitere". If fewer
    // summaries than skipped events were passed in, the unnamed ones are counted here too.
    const qsizetype rest = skipped - names.size();
    QString named;
    // When everything is named, the last two names are joined by "und": two events give "A und B",
    // three give "A, B und C". Without any names the string stays empty and the sentence does
    // without the list.
    if (rest == 0 && names.size() > 1)
        named = names.mid(0, names.size() - 1).join(QStringLiteral(", ")) +
                QStringLiteral(" und ") + names.last();
    else if (!names.isEmpty())
        named = names.join(QStringLiteral(", ")) +
                (rest == 0   ? QString()
                 : rest == 1 ? QStringLiteral(" und 1 weiterer")
                             : QStringLiteral(" und %1 weitere").arg(rest));
    if (!named.isEmpty())
        named = QLatin1Char(' ') + named + QLatin1Char(';');
    // Both texts go into one arg call, which replaces all its places in a single pass; a "%1"
    // inside a file name or summary therefore stays as it is. That call takes only strings, hence
    // QString::number.
    return skipped == 1
               ? QStringLiteral("In \u201E%1\u201C wurde 1 wiederkehrender Termin übersprungen:"
                                "%2 seine Wiederholungen zu berechnen dauerte zu lange.")
                     .arg(file, named)
               : QStringLiteral("In \u201E%1\u201C wurden %2 wiederkehrende Termine übersprungen:"
                                "%3 ihre Wiederholungen zu berechnen dauerte zu lange.")
                     .arg(file, QString::number(skipped), named);
}

QString CalendarTooLargeNote(const QString &file) {
    return QStringLiteral("Die Kalenderdatei \u201E%1\u201C ist größer als %2 MB und wurde "
                          "übersprungen.")
        .arg(file)
        .arg(kLargestCalendarFile >> 20);
}

void ForEachCalendarEvent(const QByteArray &ics, const QTimeZone &localZone,
                          const CalendarSpanFor &spanFor,
                          const std::function<void(CalendarEvent &&)> &fn,
                          RecurrenceBudget *budget) {
    ForEachCalendarEvent(CalendarBytesInMemory(ics), localZone, spanFor, fn, budget);
}

// The other readings all end up here. fn runs during the second scan, in file order, once for each
// event that is not cancelled and has a readable start. Since ics is scanned twice, it must yield
// the same bytes both times. Without a shared budget the file gets an allowance of its own.
void ForEachCalendarEvent(const CalendarBytesAt &ics, const QTimeZone &localZone,
                          const CalendarSpanFor &spanFor,
                          const std::function<void(CalendarEvent &&)> &fn,
                          RecurrenceBudget *sharedBudget) {
    // A first reading gathers what an event needs from elsewhere in the file: the time
    // zones, and the occurrences of each series that an event of their own replaces (moved
    // or cancelled), wherever those stand. Only these are kept; the second reading takes
    // the events one at a time.
    std::vector<CalendarZoneText> zoneTexts;
    // Maps a UID to the parameters and value of each RECURRENCE-ID found for it. They are kept as
    // text because they can be read as times only once all zones are known, and with the start
    // zone of their series at hand.
    QHash<QByteArray, std::vector<std::pair<QByteArray, QByteArray>>> replaced;
    ScanCalendar(
        ics,
        [&replaced](const CalendarEventText &event) {
            // Cancelled events are deliberately not filtered out here: a cancelled occurrence must
            // still be taken out of its series, although the second scan drops the event itself.
            if (event.recurrenceId.given() && event.uid.given())
                replaced[TrimmedValue(event.uid.value).toByteArray()].emplace_back(
                    event.recurrenceId.parameters.toByteArray(),
                    event.recurrenceId.value.toByteArray());
        },
        [&zoneTexts](CalendarZoneText &&zone) {
            if (zoneTexts.size() < kMaxZoneDefinitions)
                zoneTexts.push_back(std::move(zone));
        },
        false);
    CalendarZones zones(zoneTexts, localZone);
    RecurrenceBudget ownBudget;
    RecurrenceBudget &budget = sharedBudget ? *sharedBudget : ownBudget;

    const auto take = [&](const CalendarEventText &event) {
        if (IsCancelled(event))
            return;
        // The start is read first because its zone is passed along when the end, the extra dates
        // and the exceptions are read.
        const std::optional<CalendarTime> start = zones.Read(event.start);
        if (!start)
            return;
        CalendarEvent result;
        result.subject = event.summary.given() ? CalendarTextValue(event.summary.value) : QString();
        result.location =
            event.location.given() ? CalendarTextValue(event.location.value) : QString();
        result.start = zones.ToLocal(*start);
        result.allDay = start->dateOnly;
        // A readable DTEND wins over DURATION. With neither, end stays invalid.
        if (const auto end = zones.Read(event.end, start->zone)) {
            result.end = zones.ToLocal(*end);
            result.endHasTime = !end->dateOnly;
        } else if (const auto seconds = DurationSeconds(event.duration)) {
            // An all-day event moves by whole days, and the integer division drops the remainder:
            // "P1D" adds one day, and so does "PT36H" (129600 / 86400). endHasTime stays false for
            // an end worked out this way, even if the start has a time.
            result.end = result.allDay ? result.start.addDays(*seconds / 86400)
                                       : result.start.addSecs(*seconds);
        }
        result.replacesOccurrence = event.recurrenceId.given();
        // An event that replaces an occurrence counts as single even if it carries a rule, so its
        // own start is tested against the span and no series is searched for it.
        result.repeating =
            !result.replacesOccurrence && (!event.rules.isEmpty() || !event.dates.isEmpty());
        if (!event.rules.isEmpty())
            result.frequency = RuleFrequency(event.rules.front().value);
        // Asked only now, so that the caller can choose the span by the title, times, repetition
        // and frequency already filled in. The occurrence is not yet known at this point.
        const std::optional<CalendarSpan> span = spanFor ? spanFor(result) : std::nullopt;

        if (span && !result.repeating) {
            // The span is half open: with before at 2 May 00:00, an event starting exactly then is
            // outside, so adjoining spans never both report it.
            if (result.start >= span->from && result.start < span->before)
                result.occurrence = result.start;
        } else if (span) {
            Repetition repetition;
            repetition.start = *start;
            for (const CalendarProperty &rule : event.rules)
                repetition.rules.push_back(TrimmedValue(rule.value).toByteArray());
            for (const CalendarProperty &date : event.dates)
                zones.ReadList(date, start->zone, repetition.dates);
            for (const CalendarProperty &exception : event.exceptions)
                zones.ReadList(exception, start->zone, repetition.exceptions);
            // Replaced occurrences are treated like exception dates. If the meeting of Monday 8
            // January is moved to the 9th, the series skips the 8th, and the replacing event
            // reports the 9th as its own start. Without a UID no replacement can be matched to the
            // series.
            if (event.uid.given()) {
                const auto it = replaced.constFind(TrimmedValue(event.uid.value).toByteArray());
                if (it != replaced.constEnd())
                    for (const auto &[parameters, value] : *it)
                        if (const auto time =
                                zones.Read(CalendarProperty{parameters, value}, start->zone))
                            repetition.exceptions.push_back(*time);
            }
            // The counter runs on across events, and across files when the budget is shared, so
            // only its change tells about this event: going from 4 to 5 means that this search was
            // left undecided without any occurrence found.
            const int skippedBefore = budget.Skipped();
            result.occurrence =
                FirstOccurrence(repetition, span->from, span->before, zones, budget);
            result.searchSkipped = budget.Skipped() != skippedBefore;
        }
        fn(std::move(result));
    };
    // The zone definitions were gathered in the first scan, so here they are ignored.
    ScanCalendar(ics, take, [](CalendarZoneText &&) {});
}

// Callers can rely on a valid zone, even where the system's own cannot be determined.
QTimeZone ProcessTimeZone() {
    const QTimeZone zone = QTimeZone::systemTimeZone();
    return zone.isValid() ? zone : QTimeZone::utc();
}

} // namespace wfw
