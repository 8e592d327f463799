// SPDX-License-Identifier: GPL-3.0-or-later
// The rule's limiting parts checked day by day, and the starts an event leaves out.
#include "icalvcard/RecurrenceLimits.h"

#include "icalvcard/IcalLibrary.h"

namespace wfw::recurrence_detail {

// A BYDAY value such as 2MO carries a position in the month or year, while a plain MO has position
// 0. DayOrLonger gives up a daily rule when this is true.
bool DaysHavePositions(const icalrecurrencetype &rule) {
    for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        if (Ical().recurrencetype_day_position(rule.by_day[i]) != 0)
            return true;
    return false;
}

// An absent part limits nothing, and a present one needs a single matching value. Without a rule
// each day passes.
bool DayLimits::Pass(const QDate &date) const {
    if (!rule)
        return true;
    if (Has(rule->by_month)) {
        bool found = false;
        for (int i = 0; i < ICAL_BY_MONTH_SIZE && rule->by_month[i] != ICAL_RECURRENCE_ARRAY_MAX;
             ++i)
            found = found || (!Ical().recurrencetype_month_is_leap(rule->by_month[i]) &&
                              Ical().recurrencetype_month_month(rule->by_month[i]) == date.month());
        if (!found)
            return false;
    }
    if (monthOnly)
        return true;
    // Negative values count from the month's end: 31 January also tries 31 - 31 - 1 = -1, and 30
    // January tries -2.
    if (Has(rule->by_month_day) &&
        !Contains(rule->by_month_day, ICAL_BY_MONTHDAY_SIZE, date.day()) &&
        !Contains(rule->by_month_day, ICAL_BY_MONTHDAY_SIZE, date.day() - date.daysInMonth() - 1))
        return false;
    if (Has(rule->by_year_day) &&
        !Contains(rule->by_year_day, ICAL_BY_YEARDAY_SIZE, date.dayOfYear()) &&
        !Contains(rule->by_year_day, ICAL_BY_YEARDAY_SIZE,
                  date.dayOfYear() - date.daysInYear() - 1))
        return false;
    // Only weekdays are compared, so 2MO would pass on any Monday.
    if (Has(rule->by_day)) {
        bool found = false;
        for (int i = 0; i < ICAL_BY_DAY_SIZE && rule->by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
            found = found || int(Ical().recurrencetype_day_day_of_week(rule->by_day[i])) ==
                                 IcalWeekday(date);
        if (!found)
            return false;
    }
    return true;
}

// For a date-only start, exceptions with a time also leave out their whole day. Days are kept by
// the date as written, without zone conversion, and moments as milliseconds since the epoch.
Exclusions::Exclusions(const std::vector<CalendarTime> &exceptions, const CalendarZones &zones,
                       bool dateOnlyStart) {
    for (const CalendarTime &exception : exceptions) {
        if (exception.dateOnly || dateOnlyStart)
            days_.insert(exception.date.toJulianDay());
        else
            moments_.insert(zones.ToLocal(exception).toMSecsSinceEpoch());
    }
}

} // namespace wfw::recurrence_detail
