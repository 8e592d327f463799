// SPDX-License-Identifier: GPL-3.0-or-later
// The search for daily, weekly, monthly and yearly rules, through libical's iterator once
// the limits checked here are out of the rule, or without it for plain weekly and yearly
// ones; and what the searches of all rules share.
#include "icalvcard/RecurrenceSearch.h"

#include "icalvcard/IcalLibrary.h"

#include <algorithm>
#include <memory>

namespace wfw::recurrence_detail {
namespace {

// libical reckons with ICU's calendar, which takes days before the Gregorian reform as
// Julian ones: a rule is followed from 1583 on only.
constexpr int kFirstGregorianYear = 1583;
// Spans before this year get plain weekly and yearly rules worked out without libical.
constexpr int kPlainRepeatYears = 2500;

// Lets a unique_ptr release the iterator on whichever return path DayOrLonger takes.
struct IteratorDeleter {
    void operator()(icalrecur_iterator *iterator) const { Ical().recur_iterator_free(iterator); }
};

} // namespace

// UNTIL and COUNT are taken out of this private copy of the rule and kept in until_ and count_, so
// the search applies them itself. Cheap checks follow that can end the search before any
// occurrence is worked out.
std::optional<QDateTime> RuleSearch::Run(icalrecurrencetype rule) {
    if (rule.freq == ICAL_NO_RECURRENCE)
        return std::nullopt;
    if (rule.interval < 1)
        rule.interval = 1;
    if (!Ical().time_is_null_time(rule.until)) {
        const QDate date(rule.until.year, rule.until.month, rule.until.day);
        const QTime time(rule.until.hour, rule.until.minute, rule.until.second);
        if (!date.isValid() || !time.isValid())
            return std::nullopt;
        // A UNTIL that is not in UTC is read in the start's zone. A date-only one is stored with
        // midnight, but the later checks compare only its date.
        until_ =
            CalendarTime{date, rule.until.is_date ? QTime(0, 0) : time, bool(rule.until.is_date),
                         Ical().time_is_utc(rule.until) ? CalendarZones::Utc() : start_.zone};
        untilLocal_ = zones_.ToLocal(*until_);
        rule.until = Ical().time_null_time();
    }
    count_ = std::max(rule.count, 0);
    // The iterator may start later than the event and may return days that the limits then reject,
    // so a COUNT left in the rule would run out at the wrong occurrence.
    rule.count = 0;
    if (zones_.ToLocal(start_) >= before_)
        return std::nullopt;
    // Strictly less, because an occurrence exactly at UNTIL still belongs to the rule.
    if (until_ && !until_->dateOnly && untilLocal_ < from_)
        return std::nullopt;
    // A date-only UNTIL includes its whole day in the event's zone, so from_ is turned into a date
    // there before comparing.
    if (until_ && until_->dateOnly && until_->date < zones_.WallIn(from_, start_.zone).date())
        return std::nullopt;
    if (rule.freq == ICAL_SECONDLY_RECURRENCE || rule.freq == ICAL_MINUTELY_RECURRENCE ||
        rule.freq == ICAL_HOURLY_RECURRENCE)
        return BelowADay(rule);
    return DayOrLonger(rule);
}

bool RuleSearch::AfterUntil(const QDateTime &wall, const QDateTime &local) const {
    if (!until_)
        return false;
    if (until_->dateOnly)
        return wall.date() > until_->date;
    // A UTC UNTIL is a moment and is compared with the converted time. Otherwise both sides are
    // wall times in the start's zone and need no conversion.
    if (until_->zone == CalendarZones::Utc())
        return local > untilLocal_;
    return wall > until_->Wall();
}

// Relies on occurrences arriving in ascending order: the first one past UNTIL or the span ends the
// search with nothing. One before from_ or left out by an exception returns false, and the caller
// goes on to the next.
bool RuleSearch::Decides(const QDateTime &wall, std::optional<QDateTime> &found) const {
    const QDateTime local = start_.dateOnly ? wall : zones_.ToLocal(wall, start_.zone);
    if (AfterUntil(wall, local) || local >= before_) {
        found.reset();
        return true;
    }
    if (local < from_ || exclusions_.Contains(wall, local))
        return false;
    found = local;
    return true;
}

qint64 RuleSearch::PeriodsBetween(const QDate &first, const QDate &day,
                                  icalrecurrencetype_frequency freq) {
    switch (freq) {
    case ICAL_DAILY_RECURRENCE:
        return first.daysTo(day);
    case ICAL_WEEKLY_RECURRENCE:
        // Counts spans of seven days from the start itself, so 13 days give 1. PeriodIndex counts
        // calendar weeks instead, and the two may differ by one.
        return first.daysTo(day) / 7;
    case ICAL_MONTHLY_RECURRENCE:
        return qint64(day.year() - first.year()) * 12 + day.month() - first.month();
    default:
        return qint64(day.year()) - first.year();
    }
}

// Qt moves a missing day back to the end of the month: 31 January plus one month is 28 or 29
// February. The result can therefore lie on a day the rule does not mean, which SpellOutDefaults
// makes up for.
QDate RuleSearch::Shift(const QDate &date, icalrecurrencetype_frequency freq, qint64 periods) {
    switch (freq) {
    case ICAL_DAILY_RECURRENCE:
        return date.addDays(periods);
    case ICAL_WEEKLY_RECURRENCE:
        return date.addDays(periods * 7);
    case ICAL_MONTHLY_RECURRENCE:
        return date.addMonths(int(periods));
    default:
        return date.addYears(int(periods));
    }
}

// An upper bound that may be far too high but must not be too low, or a COUNT that matters would
// be ignored. Weekly with BYDAY, interval 2 and 10 periods gives (10 / 2 + 2) * 7 = 49.
double RuleSearch::MostOccurrences(const icalrecurrencetype &rule, qint64 periods) const {
    double perPeriod = 1;
    const bool dayParts =
        Has(rule.by_day) || Has(rule.by_month_day) || Has(rule.by_year_day) || Has(rule.by_week_no);
    if (rule.freq == ICAL_WEEKLY_RECURRENCE && Has(rule.by_day))
        perPeriod = 7;
    else if (rule.freq == ICAL_MONTHLY_RECURRENCE && dayParts)
        perPeriod = 31;
    else if (rule.freq == ICAL_YEARLY_RECURRENCE && (dayParts || Has(rule.by_month)))
        perPeriod = 366;
    perPeriod *= std::max(1, CountOf(rule.by_hour, ICAL_BY_HOUR_SIZE)) *
                 std::max(1, CountOf(rule.by_minute, ICAL_BY_MINUTE_SIZE)) *
                 std::max(1, CountOf(rule.by_second, ICAL_BY_SECOND_SIZE));
    return (double(std::max<qint64>(periods, 0)) / rule.interval + 2) * perPeriod;
}

// A lower bound, where 0 is the answer in any doubt. Too high a value would make DayOrLonger drop
// a rule whose COUNT still has occurrences left in the span.
qint64 RuleSearch::FewestOccurrences(const icalrecurrencetype &rule, const QDate &day) const {
    const QDate first = start_.date;
    if (Has(rule.by_set_pos) || Has(rule.by_week_no) || Has(rule.by_year_day))
        return 0;
    const auto within = [](const short *values, int size, int limit) {
        for (int i = 0; i < size && values[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
            if (values[i] > limit || values[i] < -limit)
                return false;
        return true;
    };
    const bool byDay = Has(rule.by_day), byMonthDay = Has(rule.by_month_day),
               byMonth = Has(rule.by_month);
    bool everyPeriod = false;
    switch (rule.freq) {
    case ICAL_DAILY_RECURRENCE:
        everyPeriod = !byDay && !byMonthDay && !byMonth;
        break;
    case ICAL_WEEKLY_RECURRENCE:
        everyPeriod = !byMonth;
        break;
    case ICAL_MONTHLY_RECURRENCE:
        // Each month has days 1 to 28 and at least four of each weekday. Day 31 or a fifth Friday
        // is missing from some months, so such rules do not qualify.
        everyPeriod =
            !byMonth && !(byDay && byMonthDay) && (byDay || byMonthDay || first.day() <= 28) &&
            within(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE, 28) && DayPositionsWithin(rule, 4);
        break;
    default:
        // Without BYMONTH only a start on 29 February misses years. With BYMONTH the start's day
        // must exist in whichever month is named, hence the limit of 28.
        everyPeriod =
            !byMonthDay &&
            (byDay ? byMonth && DayPositionsWithin(rule, 4)
                   : (byMonth ? first.day() <= 28 : !(first.month() == 2 && first.day() == 29)));
        break;
    }
    if (!everyPeriod)
        return 0;
    const qint64 period = PeriodIndex(rule, day);
    // The start's period may be cut off by the start and the day's own may be unfinished, so
    // neither counts. For period 10 and interval 3, periods 3, 6 and 9 remain: (10 - 1) / 3 = 3.
    return period > 1 ? (period - 1) / rule.interval : 0;
}

bool RuleSearch::DayPositionsWithin(const icalrecurrencetype &rule, int limit) {
    for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        // The sign tells from which end the weekday is counted, so both sides are bounded; a plain
        // weekday has position 0 and passes.
        const int position = Ical().recurrencetype_day_position(rule.by_day[i]);
        if (position > limit || position < -limit)
            return false;
    }
    return true;
}

qint64 RuleSearch::PeriodIndex(const icalrecurrencetype &rule, const QDate &day) const {
    const QDate first = start_.date;
    switch (rule.freq) {
    case ICAL_DAILY_RECURRENCE:
        return first.daysTo(day);
    case ICAL_WEEKLY_RECURRENCE: {
        // The week of a day by the rule's first day of the week.
        const int weekStart = (int(rule.week_start) + 5) % 7 + 1;
        // weekStart is in Qt's numbering, where Monday is 1 and Sunday 7. With weeks starting on
        // Monday, a Sunday goes back (7 - 1 + 7) % 7 = 6 days.
        const auto weekOf = [weekStart](const QDate &date) {
            return date.addDays(-((date.dayOfWeek() - weekStart + 7) % 7));
        };
        return weekOf(first).daysTo(weekOf(day)) / 7;
    }
    case ICAL_MONTHLY_RECURRENCE:
        return qint64(day.year() - first.year()) * 12 + day.month() - first.month();
    default:
        return qint64(day.year()) - first.year();
    }
}

// Rules out what it can without the iterator, then picks a starting point (anchor) as near the
// span as COUNT allows, and from there steps through the occurrences until Decides ends the
// search.
std::optional<QDateTime> RuleSearch::DayOrLonger(icalrecurrencetype rule) {
    const auto freq = rule.freq;
    const QDate first = start_.date;
    DayLimits limits;
    if (freq == ICAL_DAILY_RECURRENCE) {
        // Of the day parts only those that limit make sense for a daily rule.
        if (DaysHavePositions(rule) || Has(rule.by_week_no) || Has(rule.by_year_day))
            return std::nullopt;
        limits = {&rule, false};
    } else if (freq == ICAL_MONTHLY_RECURRENCE) {
        limits = {&rule, true};
    }
    // The copy keeps the parts that are cleared from rule below. limits must point at it, since
    // rule itself no longer holds them.
    const icalrecurrencetype limiting = rule; // the parts checked here
    if (limits.rule) {
        limits.rule = &limiting;
        // With these parts gone the iterator returns the excluded days too, and each one costs a
        // step of the budget.
        Clear(rule.by_month);
        if (!limits.monthOnly) {
            Clear(rule.by_month_day);
            Clear(rule.by_day);
        }
    }
    const QDate fromDay = zones_.WallIn(from_, start_.zone).date();
    const QDate beforeDay = zones_.WallIn(before_, start_.zone).date();
    // A day is added at both ends as a margin around the span's dates in the event's zone.
    if (!MayOccur(limiting, fromDay.addDays(-1), beforeDay.addDays(1)))
        return std::nullopt;
    // A COUNT too large to run out before the span ends is ignored, which allows the jump ahead
    // below. Otherwise each occurrence from the start on has to be counted.
    const bool counting =
        count_ > 0 &&
        count_ < MostOccurrences(limiting, PeriodsBetween(first, beforeDay, freq) + 2);
    if (counting && count_ <= FewestOccurrences(limiting, fromDay.addDays(-1)))
        return std::nullopt; // the count is used up before the span
    QDate anchor = first;
    if (!counting) {
        // Whole intervals on until from's day (the day before, when the rule adds times
        // of its own): what the rule loses before the new start lies before from.
        const bool timeParts = Has(rule.by_hour) || Has(rule.by_minute) || Has(rule.by_second);
        const QDate target = timeParts ? fromDay.addDays(-1) : fromDay;
        // Rounding down to a multiple of the interval keeps the rhythm: 17 weeks at interval 5
        // become 15.
        qint64 periods = PeriodsBetween(first, target, freq) / rule.interval * rule.interval;
        // Months and years are counted without looking at the day. From 20 January to 10 March is
        // 2 months, but 20 March lies past the target, so a monthly rule goes back to 20 February.
        while (periods > 0 && Shift(first, freq, periods) > target)
            periods -= rule.interval;
        if (periods > 0) {
            anchor = Shift(first, freq, periods);
            SpellOutDefaults(rule);
        }
    }
    if (!anchor.isValid() || anchor.year() < kFirstGregorianYear)
        return std::nullopt;
    // Asks limiting, because SpellOutDefaults may have written day parts into rule, which would
    // then no longer look plain.
    if (PlainRepeat(limiting))
        return Repeat(anchor, freq == ICAL_WEEKLY_RECURRENCE, rule.interval, counting);

    icaltimetype begin = Ical().time_null_time();
    begin.year = anchor.year();
    begin.month = anchor.month();
    begin.day = anchor.day();
    begin.is_date = start_.dateOnly;
    if (!start_.dateOnly) {
        begin.hour = start_.time.hour();
        begin.minute = start_.time.minute();
        begin.second = start_.time.second();
    }
    // Setting the iterator up works out its first period: a step of its own.
    if (!search_.Step(RecurrenceBudget::kIteratorStep))
        return std::nullopt;
    std::unique_ptr<icalrecur_iterator, IteratorDeleter> iterator(
        Ical().recur_iterator_new(rule, begin));
    if (!iterator)
        return std::nullopt;
    int counted = 0;
    // When the budget refuses a step the loop ends without a result, and the Search object
    // remembers that it was cut short.
    while (search_.Step(RecurrenceBudget::kIteratorStep)) {
        const icaltimetype next = Ical().recur_iterator_next(iterator.get());
        if (Ical().time_is_null_time(next))
            break;
        const QDate date(next.year, next.month, next.day);
        if (!date.isValid())
            break;
        // Must come before the counting: a day the limits exclude is no occurrence and uses up
        // none of the COUNT.
        if (!limits.Pass(date))
            continue;
        // Must come before Decides: occurrences before the span and those left out by exceptions
        // still use up the COUNT.
        if (counting && ++counted > count_)
            break;
        // Qt::UTC is only a carrier for the wall time, so no daylight saving change of the
        // machine's own zone can shift it.
        const QDateTime wall(
            date, start_.dateOnly ? QTime(0, 0) : QTime(next.hour, next.minute, next.second),
            Qt::UTC);
        std::optional<QDateTime> found;
        if (Decides(wall, found))
            return found;
    }
    return std::nullopt;
}

bool RuleSearch::PlainRepeat(const icalrecurrencetype &rule) const {
    if (rule.freq != ICAL_WEEKLY_RECURRENCE && rule.freq != ICAL_YEARLY_RECURRENCE)
        return false;
    // addYears would turn 29 February into 28 February in common years, where the rule has no
    // occurrence.
    if (rule.freq == ICAL_YEARLY_RECURRENCE && start_.date.month() == 2 && start_.date.day() == 29)
        return false;
    for (const short *part :
         {rule.by_second, rule.by_minute, rule.by_hour, rule.by_day, rule.by_month_day,
          rule.by_year_day, rule.by_week_no, rule.by_month, rule.by_set_pos})
        if (Has(part))
            return false;
    // libical's iterator ends far in the future; spans out there stay with it.
    return rule.rscale == nullptr && before_.date().year() < kPlainRepeatYears;
}

std::optional<QDateTime> RuleSearch::Repeat(const QDate &anchor, bool weekly, int interval,
                                            bool counting) {
    // Built from whole seconds, as the iterator's times are.
    const QTime time = start_.dateOnly
                           ? QTime(0, 0)
                           : QTime(start_.time.hour(), start_.time.minute(), start_.time.second());
    int counted = 0;
    for (qint64 k = 0; search_.Step(); ++k) {
        // Reckoned from the anchor each time rather than from the previous date, so k intervals
        // lie exactly k * interval weeks or years away.
        const QDate date =
            weekly ? anchor.addDays(7 * interval * k) : anchor.addYears(int(interval * k));
        if (!date.isValid())
            break;
        // When counting, DayOrLonger has left anchor at the event's start, so the count begins
        // with the first occurrence.
        if (counting && ++counted > count_)
            break;
        std::optional<QDateTime> found;
        if (Decides(QDateTime(date, time, Qt::UTC), found))
            return found;
    }
    return std::nullopt;
}

// Walks the span's days, so its cost grows with the span and not with the distance from the start.
// A yes may be wrong, for instance because positions and BYSETPOS are not checked; a wrong no
// would lose an occurrence.
bool RuleSearch::MayOccur(const icalrecurrencetype &rule, const QDate &firstDay,
                          const QDate &lastDay) const {
    const QDate first = start_.date;
    const auto freq = rule.freq;
    const bool byDay = Has(rule.by_day), byMonthDay = Has(rule.by_month_day),
               byYearDay = Has(rule.by_year_day), byWeekNo = Has(rule.by_week_no),
               byMonth = Has(rule.by_month);
    const bool timeParts = Has(rule.by_hour) || Has(rule.by_minute) || Has(rule.by_second);
    for (QDate day = std::max(firstDay, first); day <= lastDay; day = day.addDays(1)) {
        if (until_ && until_->dateOnly && day > until_->date)
            return false;
        const qint64 period = PeriodIndex(rule, day);
        // With interval 2, days in periods 1, 3, 5 and so on cannot hold an occurrence.
        if (period % rule.interval != 0)
            continue;
        // monthOnly is false here even for monthly rules, so month days, year days and weekdays
        // are tested as well.
        if (!DayLimits{&rule, false}.Pass(day))
            continue;
        // Without day parts the start's own day, weekday or day of the month repeats.
        if (!byDay && !byMonthDay && !byYearDay && !byWeekNo) {
            if (freq == ICAL_WEEKLY_RECURRENCE && day.dayOfWeek() != first.dayOfWeek())
                continue;
            if ((freq == ICAL_MONTHLY_RECURRENCE || freq == ICAL_YEARLY_RECURRENCE) &&
                day.day() != first.day())
                continue;
            if (freq == ICAL_YEARLY_RECURRENCE && !byMonth && day.month() != first.month())
                continue;
        } else if (freq == ICAL_YEARLY_RECURRENCE && byWeekNo && !byDay && !byMonthDay &&
                   !byYearDay && day.dayOfWeek() != first.dayOfWeek()) {
            continue;
        }
        // BYHOUR, BYMINUTE or BYSECOND can put the occurrence at other times of the day, so a
        // fitting day is enough for a yes.
        if (timeParts)
            return true;
        // Without time parts the day's only candidate is the start's own time, so it can be tested
        // against the span exactly.
        const QDateTime local = zones_.ToLocal(
            QDateTime(day, start_.dateOnly ? QTime(0, 0) : start_.time, Qt::UTC), start_.zone);
        if (local >= from_ && local < before_)
            return true;
    }
    return false;
}

// Needed once anchor has moved: a monthly rule from 31 January may be anchored on 28 February, and
// BYMONTHDAY=31 keeps it from repeating on the 28th.
void RuleSearch::SpellOutDefaults(icalrecurrencetype &rule) const {
    const QDate first = start_.date;
    const bool dayParts = Has(rule.by_day) || Has(rule.by_month_day) || Has(rule.by_year_day);
    if (rule.freq == ICAL_WEEKLY_RECURRENCE && !Has(rule.by_day)) {
        SetOne(rule.by_day, IcalWeekday(first));
    } else if (rule.freq == ICAL_MONTHLY_RECURRENCE && !Has(rule.by_day) &&
               !Has(rule.by_month_day)) {
        SetOne(rule.by_month_day, first.day());
    } else if (rule.freq == ICAL_YEARLY_RECURRENCE) {
        // BYWEEKNO already chooses the week, so only the weekday is taken from the start; adding
        // its month or day would narrow the rule.
        if (Has(rule.by_week_no)) {
            if (!dayParts)
                SetOne(rule.by_day, IcalWeekday(first));
        } else if (!dayParts) {
            // A yearly rule from 14 March gets BYMONTH=3 and BYMONTHDAY=14. If it names its months
            // itself, those stay and only the 14 is added.
            if (!Has(rule.by_month))
                SetOne(rule.by_month, first.month());
            SetOne(rule.by_month_day, first.day());
        }
    }
}

} // namespace wfw::recurrence_detail
