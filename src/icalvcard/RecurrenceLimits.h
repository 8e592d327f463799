// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of a rule that limit its occurrences, checked by the recurrence search itself
// rather than by libical, and the starts a repeating event leaves out. Internal to the
// recurrence search (see CalendarRecurrence.h for what the library offers).
#pragma once

#include "icalvcard/CalendarTime.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <libical/ical.h>

#include <vector>

namespace wfw::recurrence_detail {

// A libical rule keeps each list of values (BYDAY, BYMONTH, …) ended by
// ICAL_RECURRENCE_ARRAY_MAX.
inline bool Has(const short *values) {
    return values[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

inline int CountOf(const short *values, int size) {
    int count = 0;
    while (count < size && values[count] != ICAL_RECURRENCE_ARRAY_MAX)
        ++count;
    return count;
}

inline bool Contains(const short *values, int size, int value) {
    for (int i = 0; i < size && values[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        if (values[i] == value)
            return true;
    return false;
}

inline void Clear(short *values) {
    values[0] = ICAL_RECURRENCE_ARRAY_MAX;
}

inline void SetOne(short *values, int value) {
    values[0] = short(value);
    values[1] = ICAL_RECURRENCE_ARRAY_MAX;
}

// libical's weekday (Sunday 1 … Saturday 7) of a date.
inline int IcalWeekday(const QDate &date) {
    return date.dayOfWeek() % 7 + 1;
}

bool DaysHavePositions(const icalrecurrencetype &rule);

// The limiting parts of a rule that are checked here rather than by libical.
struct DayLimits {
    const icalrecurrencetype *rule = nullptr;
    bool monthOnly = false; // a monthly rule: only BYMONTH limits

    bool Pass(const QDate &date) const;
};

// The starts a repeating event leaves out: whole days (date values) and moments.
class Exclusions {
  public:
    Exclusions(const std::vector<CalendarTime> &exceptions, const CalendarZones &zones,
               bool dateOnlyStart);
    bool Contains(const QDateTime &wall, const QDateTime &local) const {
        return days_.contains(wall.date().toJulianDay()) ||
               moments_.contains(local.toMSecsSinceEpoch());
    }

  private:
    QSet<qint64> days_;
    QSet<qint64> moments_;
};

} // namespace wfw::recurrence_detail
