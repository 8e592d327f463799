// SPDX-License-Identifier: GPL-3.0-or-later
// One rule's search for the first occurrence of a repeating event: what all rules share,
// daily and longer rules through libical's iterator (RecurrenceSearch.cpp), shorter ones
// period by period (RecurrenceBelowADay.cpp). Internal to the recurrence search (see
// CalendarRecurrence.h for what the library offers).
#pragma once

#include "icalvcard/CalendarRecurrence.h"
#include "icalvcard/RecurrenceLimits.h"

#include <QDate>
#include <QDateTime>
#include <libical/ical.h>

#include <optional>

namespace wfw::recurrence_detail {

// One rule's search for the first start from from on and before before.
class RuleSearch {
  public:
    RuleSearch(const CalendarTime &start, const QDateTime &from, const QDateTime &before,
               const CalendarZones &zones, const Exclusions &exclusions,
               RecurrenceBudget::Search &search)
        : start_(start), from_(from), before_(before), zones_(zones), exclusions_(exclusions),
          search_(search) {}

    std::optional<QDateTime> Run(icalrecurrencetype rule);

  private:
    // Whether the occurrence at wall (local) lies after the rule's UNTIL.
    bool AfterUntil(const QDateTime &wall, const QDateTime &local) const;
    // Whether the occurrence at wall ends the search: found is then the occurrence, or
    // nothing once the occurrences have passed the span or the rule's UNTIL.
    bool Decides(const QDateTime &wall, std::optional<QDateTime> &found) const;
    // Periods from the start to the day, in the rule's own unit.
    static qint64 PeriodsBetween(const QDate &first, const QDate &day,
                                 icalrecurrencetype_frequency freq);
    static QDate Shift(const QDate &date, icalrecurrencetype_frequency freq, qint64 periods);
    // More occurrences than the rule can have before the span ends: a COUNT at least this
    // large ends nothing that matters here.
    double MostOccurrences(const icalrecurrencetype &rule, qint64 periods) const;
    // Fewer occurrences than the rule surely has before the day: the whole periods between
    // the start's and the day's that each hold one at least, for the rules whose every
    // period does; else none.
    qint64 FewestOccurrences(const icalrecurrencetype &rule, const QDate &day) const;
    static bool DayPositionsWithin(const icalrecurrencetype &rule, int limit);
    // The period a day falls into, counted from the start's.
    qint64 PeriodIndex(const icalrecurrencetype &rule, const QDate &day) const;
    // Daily, weekly, monthly and yearly rules through libical's iterator.
    std::optional<QDateTime> DayOrLonger(icalrecurrencetype rule);
    // A weekly rule, or a yearly one whose start is no 29 February, without parts that
    // choose days or times: its occurrences are the start's day and time every interval
    // weeks or years, worked out here as libical's iterator would give them, without it.
    bool PlainRepeat(const icalrecurrencetype &rule) const;
    // The occurrences of a plain rule from anchor (an occurrence) on, in the iterator's
    // order and with its steps, counted and decided as DayOrLonger does.
    std::optional<QDateTime> Repeat(const QDate &anchor, bool weekly, int interval, bool counting);
    // Whether an occurrence can fall on one of the days from first to last (in the event's
    // zone) and in the span: what the rule's parts demand of a day, checked here before
    // libical's far costlier iterator is asked. Only ever says no when the answer is no.
    bool MayOccur(const icalrecurrencetype &rule, const QDate &firstDay,
                  const QDate &lastDay) const;
    // A rule started later than its own start takes the days and months it means from
    // there: those that the start gave it unsaid are written out.
    void SpellOutDefaults(icalrecurrencetype &rule) const;
    // Hourly, minutely and secondly rules: the occurrences of a period lie at the same
    // offsets from its start, and the limits hold for a whole period, so both are worked
    // out once and a day, hour or minute the limits exclude is passed over in one step.
    std::optional<QDateTime> BelowADay(const icalrecurrencetype &rule);

    const CalendarTime &start_;
    const QDateTime from_;
    const QDateTime before_;
    const CalendarZones &zones_;
    const Exclusions &exclusions_;
    RecurrenceBudget::Search &search_;
    std::optional<CalendarTime> until_;
    QDateTime untilLocal_;
    int count_ = 0;
};

} // namespace wfw::recurrence_detail
