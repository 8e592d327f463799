// SPDX-License-Identifier: GPL-3.0-or-later
// Date-time values of a calendar and their time zones, turned into local time: zones the
// system knows come from its zone data, others from the calendar's own definitions
// (through libical).
#pragma once

#include "icalvcard/CalendarText.h"

#include <QDateTime>
#include <QHash>
#include <QTimeZone>
#include <memory>
#include <optional>
#include <vector>

namespace wfw {

struct CalendarZone;

// One date or date-time value as written, and the zone it is meant in.
struct CalendarTime {
    QDate date;
    QTime time; // 00:00 for a date
    bool dateOnly = false;
    const CalendarZone *zone = nullptr; // none: floating, the local time as it stands

    // The date and time as a zone-free value (kept in UTC), for arithmetic on them.
    QDateTime Wall() const { return QDateTime(date, time, Qt::UTC); }
};

// Reads the date-time values of one calendar file, looking each TZID up once.
class CalendarZones {
  public:
    CalendarZones(const std::vector<CalendarZoneText> &definitions, QTimeZone localZone);
    ~CalendarZones();
    CalendarZones(const CalendarZones &) = delete;
    CalendarZones &operator=(const CalendarZones &) = delete;

    // A DTSTART, DTEND or RECURRENCE-ID value: "…Z" is UTC; a TZID names a zone (IANA, a
    // Windows name, or one the file defines; an unknown one counts as local time); else
    // local time as it stands. Eight digits or VALUE=DATE give a date; seconds may be
    // left out. Nothing when the value gives no valid date and time. A value without zone
    // of its own takes inherit's when given (an EXDATE takes the zone of its DTSTART).
    std::optional<CalendarTime> Read(const CalendarProperty &property,
                                     const CalendarZone *inherit = nullptr);
    // The values of a list property (RDATE, EXDATE): comma-separated, a PERIOD by its start;
    // invalid ones are left out.
    void ReadList(const CalendarProperty &property, const CalendarZone *inherit,
                  std::vector<CalendarTime> &values);
    // A single value such as the UNTIL of a rule, with the zone it is meant in.
    static std::optional<CalendarTime> ReadValue(QByteArrayView value, bool dateOnly,
                                                 const CalendarZone *zone);

    // The local date and time of a value, zone-free (see CalendarTime::Wall): a floating
    // value or a date is taken as it stands.
    QDateTime ToLocal(const CalendarTime &time) const;
    QDateTime ToLocal(const QDateTime &wall, const CalendarZone *zone) const;
    // The date and time that a local date and time has in the zone, zone-free.
    QDateTime WallIn(const QDateTime &local, const CalendarZone *zone) const;

    const QTimeZone &LocalZone() const { return localZone_; }
    static const CalendarZone *Utc();

  private:
    const CalendarZone *ZoneOf(const QByteArray &tzid);
    // A local time the change to summer time skips, moved on by the hour skipped.
    QDateTime SkipGap(const QDateTime &wall) const;

    // The local times each year's changes skip: [start, end) zone-free.
    struct Gap {
        QDateTime start;
        QDateTime end;
    };
    mutable QHash<int, QList<Gap>> gaps_;

    QTimeZone localZone_;
    QHash<QByteArray, QByteArray> definitions_;
    QHash<QByteArray, const CalendarZone *> known_;
    std::vector<std::unique_ptr<CalendarZone>> zones_;
    int ownZonesLoaded_ = 0;
};

} // namespace wfw
