// SPDX-License-Identifier: GPL-3.0-or-later
// Birthdays and appointments from a calendar file in iCalendar form, as record lines.
#include "sources/IcsReader.h"

#include "common/DateHelpers.h"
#include "common/FileSystem.h"
#include "common/RecordLine.h"
#include "common/ReminderSpan.h"
#include "common/TextFile.h"
#include "common/TextHelpers.h"
#include "icalvcard/CalendarEvents.h"

namespace wfw {
namespace {

const QString kBirthdayPrefix = QStringLiteral("Geburtstag von");

// What the reader shows of a summary or location: the text after its last ":" (so
// "Treffen: Projekt" reads "Projekt"), trimmed.
QString ShownText(const QString &value) {
    const qsizetype colon = value.lastIndexOf(QLatin1Char(':'));
    return TrimControl(colon < 0 ? value : value.mid(colon + 1));
}

// The time of day of a positive number of seconds as HH:MM: whole days are dropped.
QString DurationText(qint64 seconds) {
    const qint64 ofDay = seconds % (24 * 3600);
    return QStringLiteral("%1:%2")
        .arg(ofDay / 3600, 2, 10, QLatin1Char('0'))
        .arg(ofDay / 60 % 60, 2, 10, QLatin1Char('0'));
}

// The reader reckons in whole minutes.
QDateTime ToMinute(const QDateTime &time) {
    return time.addSecs(-time.time().second()).addMSecs(-time.time().msec());
}

// A local time as a moment: durations count the hours that summer time adds or takes.
QDateTime Moment(const QDateTime &local, const QTimeZone &zone) {
    const QDateTime minute = ToMinute(local);
    return QDateTime(minute.date(), minute.time(), zone);
}

QByteArray CalendarBytes(const QStringList &lines) {
    return lines.join(QStringLiteral("\r\n")).toUtf8();
}

// The birthday record of an event; nothing when it is none, or falls on none of the days.
std::optional<QString> BirthdayRecord(const CalendarEvent &event, const BirthdayDays *days) {
    // The record begins with the start's day and month: a birthday on none of the days is
    // passed over before its text is made.
    if (days && !days->Holds(event.start.date().day(), event.start.date().month()))
        return std::nullopt;
    if (!event.subject.contains(kBirthdayPrefix)) // what ShownText keeps lies in it
        return std::nullopt;
    const QString summary = ShownText(event.subject);
    if (event.replacesOccurrence || !summary.startsWith(kBirthdayPrefix))
        return std::nullopt;
    const QString name = TextAfterLast(kBirthdayPrefix + QLatin1Char(' '), summary);
    return DateText(event.start.date()) + QStringLiteral("      ") + name;
}

QDateTime LowerBound(const QDate &today) {
    return QDateTime(kAppointmentDays.FirstDay(today), QTime(0, 0), Qt::UTC);
}
QDateTime UpperBound(const QDate &today) {
    return QDateTime(kAppointmentDays.LastDay(today), QTime(0, 0), Qt::UTC);
}

// The spans in which the appointments' first occurrences are looked for; birthdays get none.
CalendarSpanFor AppointmentSpans(const QDate &today) {
    const QDateTime lower = LowerBound(today);
    const QDateTime upper = UpperBound(today);
    return [lower, upper](const CalendarEvent &event) -> std::optional<CalendarSpan> {
        if (ShownText(event.subject).contains(QLatin1String("Geburtstag")))
            return std::nullopt;
        // A yearly event of an earlier year counts by its day: its whole last day is searched.
        if (event.frequency == "YEARLY")
            return CalendarSpan{lower, upper.addDays(1)};
        return CalendarSpan{lower, upper.addSecs(60)}; // the reader counts whole minutes
    };
}

// The appointment record of an event; nothing when it has no occurrence in the span.
std::optional<QString> AppointmentRecord(const CalendarEvent &event, const QDate &today,
                                         const QTimeZone &localZone) {
    if (!event.occurrence)
        return std::nullopt;
    const QDateTime lower = LowerBound(today);
    const QDateTime upper = UpperBound(today);
    const QString summary = ShownText(event.subject);
    QDateTime when = ToMinute(*event.occurrence);
    if (event.frequency == "YEARLY" && when.date().year() > event.start.date().year())
        when = QDateTime(when.date(), QTime(0, 0), Qt::UTC); // shown without its time
    if (when < lower || when > upper)
        return std::nullopt;

    QString line = WithUnknownYear(DateTimeText(when));
    line += QLatin1Char(' ') + summary;
    const QString location = ShownText(event.location);
    if (!location.isEmpty())
        line = TrimControl(line) + QStringLiteral(", ") + location;
    if (!event.repeating && event.endHasTime) {
        const qint64 seconds = Moment(event.start, localZone).secsTo(Moment(event.end, localZone));
        if (seconds > 0)
            line = TrimControl(line) + QStringLiteral(", Dauer: ") + DurationText(seconds) +
                   QStringLiteral(" min");
    }
    return line;
}

} // namespace

QStringList IcsBirthdayRecords(const QByteArray &ics, const QTimeZone &localZone) {
    return IcsReminderRecords(ics, QDate(), localZone, true, false).birthdays;
}

QStringList IcsAppointmentRecords(const QByteArray &ics, const QDate &today,
                                  const QTimeZone &localZone) {
    return IcsReminderRecords(ics, today, localZone, false, true).appointments;
}

IcsRecords IcsReminderRecords(const QByteArray &ics, const QDate &today, const QTimeZone &localZone,
                              bool birthdays, bool appointments, const BirthdayDays *days,
                              RecurrenceBudget *budget) {
    return IcsReminderRecords(CalendarBytesInMemory(ics), today, localZone, birthdays, appointments,
                              days, budget);
}

IcsRecords IcsReminderRecords(const CalendarBytesAt &ics, const QDate &today,
                              const QTimeZone &localZone, bool birthdays, bool appointments,
                              const BirthdayDays *days, RecurrenceBudget *budget) {
    // Birthdays need no occurrence: the appointments' spans leave them out, and one reading
    // serves both. The events are taken one by one, none kept.
    IcsRecords records;
    ForEachCalendarEvent(
        ics, localZone, appointments ? AppointmentSpans(today) : CalendarSpanFor(),
        [&](CalendarEvent &&event) {
            if (birthdays)
                if (std::optional<QString> record = BirthdayRecord(event, days))
                    records.birthdays.append(std::move(*record));
            if (appointments && event.searchSkipped &&
                ++records.skippedRepetitions <= kLeftOutEventsKept)
                records.leftOut.push_back({QString(), event.subject});
            if (appointments)
                if (std::optional<QString> record = AppointmentRecord(event, today, localZone))
                    records.appointments.append(std::move(*record));
        },
        budget);
    return records;
}

QStringList IcsBirthdayRecords(const QStringList &lines, const QTimeZone &localZone) {
    return IcsBirthdayRecords(CalendarBytes(lines), localZone);
}

QStringList IcsAppointmentRecords(const QStringList &lines, const QDate &today,
                                  const QTimeZone &localZone) {
    return IcsAppointmentRecords(CalendarBytes(lines), today, localZone);
}

IcsRecords ReadIcsRecords(const QString &fileName, const QDate &today, bool birthdays,
                          bool appointments, const BirthdayDays *days) {
    const PieceReader file(fileName, kLargestCalendarFile);
    if (file.TooLarge()) {
        IcsRecords records;
        records.notes << CalendarTooLargeNote(fileName);
        return records;
    }
    IcsRecords records = IcsReminderRecords(CalendarBytesInFile(file), today, ProcessTimeZone(),
                                            birthdays, appointments, days);
    QStringList summaries;
    for (LeftOutEvent &event : records.leftOut) {
        event.file = fileName;
        summaries << event.summary;
    }
    if (records.skippedRepetitions > 0)
        records.notes << SkippedRepetitionsNote(fileName, records.skippedRepetitions, summaries);
    return records;
}

void ReadIcsBirthdays(const QString &fileName, QStringList &records) {
    records += ReadIcsRecords(fileName, QDate(), true, false).birthdays;
}

void ReadIcsAppointments(const QString &fileName, const QDate &today, QStringList &records) {
    records += ReadIcsRecords(fileName, today, false, true).appointments;
}

} // namespace wfw
