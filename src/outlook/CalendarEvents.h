// Reading the events of a calendar file (iCalendar) in local time.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

namespace wfw {

struct CalendarEvent {
    QDateTime start; // local time; 00:00 of its day for an all-day event
    QDateTime end;
    QString subject;
    QString location;
    bool allDay = false;
};

// The events of a calendar file, in file order. Times are resolved to the local time zone;
// a date-only start makes an all-day event. A recurring event is reported once, at its
// first occurrence that starts at or after notBefore (without one, at its first start);
// a changed single occurrence is an event of its own. Unreadable events are passed over.
std::vector<CalendarEvent> ReadCalendarEvents(const QByteArray &ics, const QDateTime &notBefore);

} // namespace wfw
