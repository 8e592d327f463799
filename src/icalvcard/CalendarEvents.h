// SPDX-License-Identifier: GPL-3.0-or-later
// The events of a calendar file (iCalendar) in local time, each with its first occurrence
// in a span of time: the one reading of calendars behind the store's calendar folders and
// the calendar file reader.
#pragma once

#include "icalvcard/CalendarText.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <functional>
#include <optional>
#include <vector>

namespace wfw {

class RecurrenceBudget;

// Times are local dates and times, zone-free: QDateTimes in UTC that hold the local
// wall-clock time, so that comparing them and adding days is plain arithmetic.
struct CalendarEvent {
    QString subject;         // SUMMARY, escapes undone, line breaks as blanks
    QString location;        // LOCATION, the same way
    QDateTime start;         // DTSTART in local time; 00:00 of its day for a date
    bool allDay = false;     // the start is a date without time
    QDateTime end;           // DTEND, else the start and DURATION; invalid when neither gives one
    bool endHasTime = false; // the end is a DTEND with a time of day
    bool repeating = false;  // RRULE or RDATE
    QByteArray frequency;    // of the first rule ("YEARLY"); empty without one
    bool replacesOccurrence = false; // RECURRENCE-ID: one occurrence of a series, changed
    // The first start in the span asked for: the start itself for a single event, for a
    // repeating one its first occurrence there (its rules, extra dates, left-out dates and
    // the occurrences other events of the series replace). Nothing when none lies in the
    // span, or no span was asked for.
    std::optional<QDateTime> occurrence;
    // Left out: it has no occurrence, and the search for one ended at the reading's bounds
    // for repetitions or was not made (see RecurrenceBudget).
    bool searchSkipped = false;
};

// From from on, before before (local times, zone-free).
struct CalendarSpan {
    QDateTime from;
    QDateTime before;
};

// The span in which the caller wants an event's first occurrence, asked before it is
// looked for; nothing: none is looked for.
using CalendarSpanFor = std::function<std::optional<CalendarSpan>(const CalendarEvent &)>;

// The events of a calendar file (see ScanCalendar for how damaged files are read), in
// file order. Cancelled events (STATUS:CANCELLED) are left out, and so are events without
// a valid start; a cancelled occurrence of a series leaves that occurrence out. The search
// for occurrences is bounded in steps (see RecurrenceBudget; the file's own budget, or the
// one given for several files): an event whose search ends at a bound, or is not made once
// the budget is spent, has no occurrence and is passed on with searchSkipped set; the rest
// of the file is read.
std::vector<CalendarEvent> ReadCalendarEvents(const QByteArray &ics, const QTimeZone &localZone,
                                              const CalendarSpanFor &spanFor,
                                              RecurrenceBudget *budget = nullptr);
// The same, each event handed to fn(CalendarEvent &&) in turn instead of kept: a large
// file's events need not all be held at once.
void ForEachCalendarEvent(const QByteArray &ics, const QTimeZone &localZone,
                          const CalendarSpanFor &spanFor,
                          const std::function<void(CalendarEvent &&)> &fn,
                          RecurrenceBudget *budget = nullptr);
// The same for a calendar read a piece at a time (twice: see ScanCalendar), so that memory
// stays flat in its size.
void ForEachCalendarEvent(const CalendarBytesAt &ics, const QTimeZone &localZone,
                          const CalendarSpanFor &spanFor,
                          const std::function<void(CalendarEvent &&)> &fn,
                          RecurrenceBudget *budget = nullptr);
// The same with one span for every event (or none).
std::vector<CalendarEvent> ReadCalendarEvents(const QByteArray &ics, const QTimeZone &localZone,
                                              const std::optional<CalendarSpan> &span,
                                              RecurrenceBudget *budget = nullptr);

// A repeating event a reading left out: the search for its occurrences ended at the
// budget's bounds (see RecurrenceBudget), so whether it falls due is not known.
struct LeftOutEvent {
    QString file;    // the calendar file; empty for a calendar not read from a file
    QString summary; // SUMMARY, escapes undone; empty without one
};

// A reading keeps this many left-out events by name and only counts the rest: a file of a
// million hostile rules does not fill the memory with their summaries.
constexpr int kLeftOutEventsKept = 1000;

// "In „k.ics“ wurden 5 wiederkehrende Termine übersprungen: „Chor“, „Skat“, „Sport“ und 2
// weitere; ihre Wiederholungen zu berechnen dauerte zu lange.", naming the first few of
// the skipped events by summary (summaries: theirs in file order, at least the first few);
// empty when nothing was skipped.
QString SkippedRepetitionsNote(const QString &file, int skipped, const QStringList &summaries);

// A calendar file larger than this is passed over and named: read to its end it would hold
// the login reminder for a second and more (about 2 s a GB), and no calendar kept by a
// person comes near it.
constexpr qint64 kLargestCalendarFile = qint64(512) << 20;

// The note under the reminder for a calendar file passed over for its size.
QString CalendarTooLargeNote(const QString &file);

// The time zone of the process, UTC when it has none.
QTimeZone ProcessTimeZone();

} // namespace wfw
