// SPDX-License-Identifier: GPL-3.0-or-later
// Birthdays and appointments from a calendar file in iCalendar form, as record lines.
#pragma once

#include "icalvcard/CalendarEvents.h"
#include "icalvcard/CalendarText.h"
#include "sources/ListFiles.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <vector>

namespace wfw {

class RecurrenceBudget;

// The birthday record lines of the events whose summary begins with "Geburtstag von":
// the local date of the start, six blanks, the name. A changed single occurrence of a
// series is no birthday of its own.
QStringList IcsBirthdayRecords(const QByteArray &ics, const QTimeZone &localZone);

// The appointment record lines (year "0000") of the other events without "Geburtstag" in
// their summary whose first occurrence from yesterday 00:00 on starts by the third day
// ahead at 00:00; with location and, for a single event, the duration.
QStringList IcsAppointmentRecords(const QByteArray &ics, const QDate &today,
                                  const QTimeZone &localZone);

// The same for the lines of a calendar.
QStringList IcsBirthdayRecords(const QStringList &lines, const QTimeZone &localZone);
QStringList IcsAppointmentRecords(const QStringList &lines, const QDate &today,
                                  const QTimeZone &localZone);

// The birthday and the appointment record lines of one calendar, read once for both; each
// list only when asked for. Given days, only the birthdays on them are kept (no other
// birthday record reminds of anything).
struct IcsRecords {
    QStringList birthdays;
    QStringList appointments;
    // Repeating appointments left out: the search for their occurrences ended at its
    // bounds (see RecurrenceBudget). How many, and the first of them (kLeftOutEventsKept at
    // most) in file order, with ReadIcsRecords's file name.
    int skippedRepetitions = 0;
    std::vector<LeftOutEvent> leftOut;
    // What the reminder names under its text: ReadIcsRecords's note on skipped events.
    QStringList notes;
};
// The search for repeating appointments' occurrences uses the budget given, else one of
// the reading's own.
IcsRecords IcsReminderRecords(const QByteArray &ics, const QDate &today, const QTimeZone &localZone,
                              bool birthdays, bool appointments, const BirthdayDays *days = nullptr,
                              RecurrenceBudget *budget = nullptr);
// The same for a calendar read a piece at a time.
IcsRecords IcsReminderRecords(const CalendarBytesAt &ics, const QDate &today,
                              const QTimeZone &localZone, bool birthdays, bool appointments,
                              const BirthdayDays *days = nullptr,
                              RecurrenceBudget *budget = nullptr);
// The calendar file read a piece at a time; throws FileError when it cannot be read.
IcsRecords ReadIcsRecords(const QString &fileName, const QDate &today, bool birthdays,
                          bool appointments, const BirthdayDays *days = nullptr);

// Append the record lines of the file; a file that cannot be read throws FileError. Local
// time is the process's time zone.
void ReadIcsBirthdays(const QString &fileName, QStringList &records);
void ReadIcsAppointments(const QString &fileName, const QDate &today, QStringList &records);

} // namespace wfw
