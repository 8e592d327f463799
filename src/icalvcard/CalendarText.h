// SPDX-License-Identifier: GPL-3.0-or-later
// The text of a calendar file (iCalendar): decoded, unfolded and split into its events and
// time zones, tolerant of every damage a file may carry.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <functional>

namespace wfw {

class PieceReader;

// One property line of a component: the parameters between its name and the colon before
// the value (";TZID=Europe/Berlin"), and the value with its escapes as written. Views into
// the lines the reader keeps while it hands out the event.
struct CalendarProperty {
    QByteArrayView parameters;
    QByteArrayView value;
    // A property read from a line always has a value, empty or not, that points into the
    // line; an absent one has none. (No flag of its own: a large file holds many.)
    bool given() const { return value.data() != nullptr; }
};
// Most events have none of a list's properties: an empty list takes no more than a pointer's
// room or three.
using CalendarPropertyList = QList<CalendarProperty>;

// The properties of one event that the reminder reads. A later line of a property replaces
// an earlier one; the lines of RRULE, RDATE and EXDATE are all kept. Lines of components
// nested in the event (alarms) are not the event's.
struct CalendarEventText {
    CalendarProperty uid;
    CalendarProperty status;
    CalendarProperty summary;
    CalendarProperty location;
    CalendarProperty start;
    CalendarProperty end;
    CalendarProperty duration;
    CalendarProperty recurrenceId;
    CalendarPropertyList rules;
    CalendarPropertyList dates;
    CalendarPropertyList exceptions;
};

// A time zone defined in the file (VTIMEZONE), as text libical reads; text is empty when
// the definition is one the reader refuses (nested too deep, too long, or with a change
// rule other than a yearly one, which libical would follow without end).
struct CalendarZoneText {
    QByteArray tzid;
    QByteArray text;
};

// Where a calendar's bytes come from: up to room bytes from offset on, 0 only at the end.
// The reader may ask again from the start.
using CalendarBytesAt = std::function<qsizetype(qint64 offset, char *into, qsizetype room)>;
// The bytes of a calendar held in memory, or of a file read a piece at a time; either must
// outlive the reading.
CalendarBytesAt CalendarBytesInMemory(QByteArrayView bytes);
CalendarBytesAt CalendarBytesInFile(const PieceReader &file);

// Reads a calendar a piece at a time, so that memory stays flat in the file's size, and
// hands each event to onEvent when its END:VEVENT comes (its views hold during the call
// only) and each time zone to onZone, in file order. A byte-order mark decides the encoding
// (UTF-8, UTF-16); folded lines are joined byte by byte, so that a UTF-8 character split by
// the folding is whole again; then a line of well-formed UTF-8 is taken as it is and any
// other byte as Windows-1252. An END without its BEGIN is passed over, an END of an outer
// component drops the unfinished ones inside it, and nesting deeper than any real calendar
// is skipped, as is a line longer than any property the reminder reads. Property names are
// read in any case. With allProperties false, an event holds only its UID and RECURRENCE-ID.
// Throws what bytesAt throws.
void ScanCalendar(const CalendarBytesAt &bytesAt,
                  const std::function<void(const CalendarEventText &)> &onEvent,
                  const std::function<void(CalendarZoneText &&)> &onZone,
                  bool allProperties = true);

// The value of a parameter (";TZID=Europe/Berlin;VALUE=DATE") by its name, any case,
// without quotes; empty when absent.
QByteArray CalendarParameter(QByteArrayView parameters, QByteArrayView name);

// The text without blanks and control characters at either end.
QByteArrayView TrimmedValue(QByteArrayView text);

// A text value as its writer meant it: "\\", "\,", "\;", "\:" stand for the character,
// "\n" and "\N" for a line break, which the reminder shows as a blank.
QString CalendarTextValue(QByteArrayView value);

} // namespace wfw
