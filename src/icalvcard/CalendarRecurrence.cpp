// The first occurrence of a repeating event in a span of time: daily and longer rules
// through libical's iterator, shorter ones period by period here; every search ends
// within a fixed number of steps and a fixed time, whatever the rule.
//
// One call of libical's iterator loops inside until it finds an occurrence or passes the
// year 2582, checking the rule's limiting parts (BYMONTH for a monthly rule; BYMONTH,
// BYMONTHDAY and BYDAY for a daily one; all of them below a day) on every period: a rule
// whose limits never or seldom match spins there for seconds, below a day for hours. So
// those limits are taken out of the rule libical sees and checked here, one step each;
// what is left makes libical find its next occurrence within a period or two. Rules below
// a day are worked out here: their periods are plain arithmetic, and a day, hour or minute
// the limits exclude is passed over at once. Without a binding COUNT, libical starts
// shortly before the span (the rule moved on by whole intervals, which changes none of
// its occurrences from there on), since with its own set_start it walks from the first
// start on for some rules and errs for others.
#include "icalvcard/CalendarRecurrence.h"

#include <QSet>
#include <QVarLengthArray>
#include <libical/ical.h>

#include <algorithm>
#include <memory>

namespace wfw {
namespace {

// A real rule needs a few dozen steps and well under a millisecond; the time bounds leave
// room for slow machines and sanitizer builds.
constexpr int kMaxSteps = 20000;
constexpr qint64 kSearchNs = 50'000'000; // 50 ms for one search
// A search beyond these is no real rule's: such searches of one reading may take this long
// or this many steps (a hundred searches to their end) together, and all searches, real
// ones too, four times as long.
constexpr int kOrdinarySteps = 1000;
constexpr qint64 kOrdinarySearchNs = 2'000'000;
constexpr qint64 kHostileAllowanceNs = 500'000'000;
constexpr qint64 kHostileAllowanceSteps = 100 * qint64(kMaxSteps);
constexpr qint64 kAllowanceNs = 2'000'000'000;
// libical reckons with ICU's calendar, which takes days before the Gregorian reform as
// Julian ones: a rule is followed from 1583 on only.
constexpr int kFirstGregorianYear = 1583;
// Spans before this year get plain weekly and yearly rules worked out without libical.
constexpr int kPlainRepeatYears = 2500;

struct IteratorDeleter {
    void operator()(icalrecur_iterator *iterator) const { icalrecur_iterator_free(iterator); }
};

bool Has(const short *values) {
    return values[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

int CountOf(const short *values, int size) {
    int count = 0;
    while (count < size && values[count] != ICAL_RECURRENCE_ARRAY_MAX)
        ++count;
    return count;
}

bool Contains(const short *values, int size, int value) {
    for (int i = 0; i < size && values[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        if (values[i] == value)
            return true;
    return false;
}

void Clear(short *values) {
    values[0] = ICAL_RECURRENCE_ARRAY_MAX;
}

void SetOne(short *values, int value) {
    values[0] = short(value);
    values[1] = ICAL_RECURRENCE_ARRAY_MAX;
}

// libical's weekday (Sunday 1 … Saturday 7) of a date.
int IcalWeekday(const QDate &date) {
    return date.dayOfWeek() % 7 + 1;
}

bool DaysHavePositions(const icalrecurrencetype &rule) {
    for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        if (icalrecurrencetype_day_position(rule.by_day[i]) != 0)
            return true;
    return false;
}

// The limiting parts of a rule that are checked here rather than by libical.
struct DayLimits {
    const icalrecurrencetype *rule = nullptr;
    bool monthOnly = false; // a monthly rule: only BYMONTH limits

    bool Pass(const QDate &date) const {
        if (!rule)
            return true;
        if (Has(rule->by_month)) {
            bool found = false;
            for (int i = 0;
                 i < ICAL_BY_MONTH_SIZE && rule->by_month[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
                found =
                    found || (!icalrecurrencetype_month_is_leap(rule->by_month[i]) &&
                              icalrecurrencetype_month_month(rule->by_month[i]) == date.month());
            if (!found)
                return false;
        }
        if (monthOnly)
            return true;
        if (Has(rule->by_month_day) &&
            !Contains(rule->by_month_day, ICAL_BY_MONTHDAY_SIZE, date.day()) &&
            !Contains(rule->by_month_day, ICAL_BY_MONTHDAY_SIZE,
                      date.day() - date.daysInMonth() - 1))
            return false;
        if (Has(rule->by_year_day) &&
            !Contains(rule->by_year_day, ICAL_BY_YEARDAY_SIZE, date.dayOfYear()) &&
            !Contains(rule->by_year_day, ICAL_BY_YEARDAY_SIZE,
                      date.dayOfYear() - date.daysInYear() - 1))
            return false;
        if (Has(rule->by_day)) {
            bool found = false;
            for (int i = 0; i < ICAL_BY_DAY_SIZE && rule->by_day[i] != ICAL_RECURRENCE_ARRAY_MAX;
                 ++i)
                found = found || int(icalrecurrencetype_day_day_of_week(rule->by_day[i])) ==
                                     IcalWeekday(date);
            if (!found)
                return false;
        }
        return true;
    }
};

// The starts a repeating event leaves out: whole days (date values) and moments.
class Exclusions {
  public:
    Exclusions(const std::vector<CalendarTime> &exceptions, const CalendarZones &zones,
               bool dateOnlyStart) {
        for (const CalendarTime &exception : exceptions) {
            if (exception.dateOnly || dateOnlyStart)
                days_.insert(exception.date.toJulianDay());
            else
                moments_.insert(zones.ToLocal(exception).toMSecsSinceEpoch());
        }
    }
    bool Contains(const QDateTime &wall, const QDateTime &local) const {
        return days_.contains(wall.date().toJulianDay()) ||
               moments_.contains(local.toMSecsSinceEpoch());
    }

  private:
    QSet<qint64> days_;
    QSet<qint64> moments_;
};

// One rule's search for the first start from from on and before before.
class RuleSearch {
  public:
    RuleSearch(const CalendarTime &start, const QDateTime &from, const QDateTime &before,
               const CalendarZones &zones, const Exclusions &exclusions,
               RecurrenceBudget::Search &search)
        : start_(start), from_(from), before_(before), zones_(zones), exclusions_(exclusions),
          search_(search) {}

    std::optional<QDateTime> Run(icalrecurrencetype rule) {
        if (rule.freq == ICAL_NO_RECURRENCE)
            return std::nullopt;
        if (rule.interval < 1)
            rule.interval = 1;
        if (!icaltime_is_null_time(rule.until)) {
            const QDate date(rule.until.year, rule.until.month, rule.until.day);
            const QTime time(rule.until.hour, rule.until.minute, rule.until.second);
            if (!date.isValid() || !time.isValid())
                return std::nullopt;
            until_ = CalendarTime{date, rule.until.is_date ? QTime(0, 0) : time,
                                  bool(rule.until.is_date),
                                  icaltime_is_utc(rule.until) ? CalendarZones::Utc() : start_.zone};
            untilLocal_ = zones_.ToLocal(*until_);
            rule.until = icaltime_null_time();
        }
        count_ = std::max(rule.count, 0);
        rule.count = 0;
        if (zones_.ToLocal(start_) >= before_)
            return std::nullopt;
        if (until_ && !until_->dateOnly && untilLocal_ < from_)
            return std::nullopt;
        if (until_ && until_->dateOnly && until_->date < zones_.WallIn(from_, start_.zone).date())
            return std::nullopt;
        if (rule.freq == ICAL_SECONDLY_RECURRENCE || rule.freq == ICAL_MINUTELY_RECURRENCE ||
            rule.freq == ICAL_HOURLY_RECURRENCE)
            return BelowADay(rule);
        return DayOrLonger(rule);
    }

  private:
    // Whether the occurrence at wall (local) lies after the rule's UNTIL.
    bool AfterUntil(const QDateTime &wall, const QDateTime &local) const {
        if (!until_)
            return false;
        if (until_->dateOnly)
            return wall.date() > until_->date;
        if (until_->zone == CalendarZones::Utc())
            return local > untilLocal_;
        return wall > until_->Wall();
    }

    // Whether the occurrence at wall ends the search: found is then the occurrence, or
    // nothing once the occurrences have passed the span or the rule's UNTIL.
    bool Decides(const QDateTime &wall, std::optional<QDateTime> &found) const {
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

    // Periods from the start to the day, in the rule's own unit.
    static qint64 PeriodsBetween(const QDate &first, const QDate &day,
                                 icalrecurrencetype_frequency freq) {
        switch (freq) {
        case ICAL_DAILY_RECURRENCE:
            return first.daysTo(day);
        case ICAL_WEEKLY_RECURRENCE:
            return first.daysTo(day) / 7;
        case ICAL_MONTHLY_RECURRENCE:
            return qint64(day.year() - first.year()) * 12 + day.month() - first.month();
        default:
            return qint64(day.year()) - first.year();
        }
    }

    static QDate Shift(const QDate &date, icalrecurrencetype_frequency freq, qint64 periods) {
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

    // More occurrences than the rule can have before the span ends: a COUNT at least this
    // large ends nothing that matters here.
    double MostOccurrences(const icalrecurrencetype &rule, qint64 periods) const {
        double perPeriod = 1;
        const bool dayParts = Has(rule.by_day) || Has(rule.by_month_day) || Has(rule.by_year_day) ||
                              Has(rule.by_week_no);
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

    // Fewer occurrences than the rule surely has before the day: the whole periods between
    // the start's and the day's that each hold one at least, for the rules whose every
    // period does; else none.
    qint64 FewestOccurrences(const icalrecurrencetype &rule, const QDate &day) const {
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
            everyPeriod =
                !byMonth && !(byDay && byMonthDay) && (byDay || byMonthDay || first.day() <= 28) &&
                within(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE, 28) && DayPositionsWithin(rule, 4);
            break;
        default:
            everyPeriod =
                !byMonthDay && (byDay ? byMonth && DayPositionsWithin(rule, 4)
                                      : (byMonth ? first.day() <= 28
                                                 : !(first.month() == 2 && first.day() == 29)));
            break;
        }
        if (!everyPeriod)
            return 0;
        const qint64 period = PeriodIndex(rule, day);
        return period > 1 ? (period - 1) / rule.interval : 0;
    }

    static bool DayPositionsWithin(const icalrecurrencetype &rule, int limit) {
        for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
            const int position = icalrecurrencetype_day_position(rule.by_day[i]);
            if (position > limit || position < -limit)
                return false;
        }
        return true;
    }

    // The period a day falls into, counted from the start's.
    qint64 PeriodIndex(const icalrecurrencetype &rule, const QDate &day) const {
        const QDate first = start_.date;
        switch (rule.freq) {
        case ICAL_DAILY_RECURRENCE:
            return first.daysTo(day);
        case ICAL_WEEKLY_RECURRENCE: {
            // The week of a day by the rule's first day of the week.
            const int weekStart = (int(rule.week_start) + 5) % 7 + 1;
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

    // Daily, weekly, monthly and yearly rules through libical's iterator.
    std::optional<QDateTime> DayOrLonger(icalrecurrencetype rule) {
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
        const icalrecurrencetype limiting = rule; // the parts checked here
        if (limits.rule) {
            limits.rule = &limiting;
            Clear(rule.by_month);
            if (!limits.monthOnly) {
                Clear(rule.by_month_day);
                Clear(rule.by_day);
            }
        }
        const QDate fromDay = zones_.WallIn(from_, start_.zone).date();
        const QDate beforeDay = zones_.WallIn(before_, start_.zone).date();
        if (!MayOccur(limiting, fromDay.addDays(-1), beforeDay.addDays(1)))
            return std::nullopt;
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
            qint64 periods = PeriodsBetween(first, target, freq) / rule.interval * rule.interval;
            while (periods > 0 && Shift(first, freq, periods) > target)
                periods -= rule.interval;
            if (periods > 0) {
                anchor = Shift(first, freq, periods);
                SpellOutDefaults(rule);
            }
        }
        if (!anchor.isValid() || anchor.year() < kFirstGregorianYear)
            return std::nullopt;
        if (PlainRepeat(limiting))
            return Repeat(anchor, freq == ICAL_WEEKLY_RECURRENCE, rule.interval, counting);

        icaltimetype begin = icaltime_null_time();
        begin.year = anchor.year();
        begin.month = anchor.month();
        begin.day = anchor.day();
        begin.is_date = start_.dateOnly;
        if (!start_.dateOnly) {
            begin.hour = start_.time.hour();
            begin.minute = start_.time.minute();
            begin.second = start_.time.second();
        }
        std::unique_ptr<icalrecur_iterator, IteratorDeleter> iterator(
            icalrecur_iterator_new(rule, begin));
        if (!iterator)
            return std::nullopt;
        int counted = 0;
        while (search_.Step()) {
            const icaltimetype next = icalrecur_iterator_next(iterator.get());
            if (icaltime_is_null_time(next))
                break;
            const QDate date(next.year, next.month, next.day);
            if (!date.isValid())
                break;
            if (!limits.Pass(date))
                continue;
            if (counting && ++counted > count_)
                break;
            const QDateTime wall(
                date, start_.dateOnly ? QTime(0, 0) : QTime(next.hour, next.minute, next.second),
                Qt::UTC);
            std::optional<QDateTime> found;
            if (Decides(wall, found))
                return found;
        }
        return std::nullopt;
    }

    // A weekly rule, or a yearly one whose start is no 29 February, without parts that
    // choose days or times: its occurrences are the start's day and time every interval
    // weeks or years, worked out here as libical's iterator would give them, without it.
    bool PlainRepeat(const icalrecurrencetype &rule) const {
        if (rule.freq != ICAL_WEEKLY_RECURRENCE && rule.freq != ICAL_YEARLY_RECURRENCE)
            return false;
        if (rule.freq == ICAL_YEARLY_RECURRENCE && start_.date.month() == 2 &&
            start_.date.day() == 29)
            return false;
        for (const short *part :
             {rule.by_second, rule.by_minute, rule.by_hour, rule.by_day, rule.by_month_day,
              rule.by_year_day, rule.by_week_no, rule.by_month, rule.by_set_pos})
            if (Has(part))
                return false;
        // libical's iterator ends far in the future; spans out there stay with it.
        return rule.rscale == nullptr && before_.date().year() < kPlainRepeatYears;
    }

    // The occurrences of a plain rule from anchor (an occurrence) on, in the iterator's
    // order and with its steps, counted and decided as DayOrLonger does.
    std::optional<QDateTime> Repeat(const QDate &anchor, bool weekly, int interval, bool counting) {
        const QTime time =
            start_.dateOnly ? QTime(0, 0)
                            : QTime(start_.time.hour(), start_.time.minute(), start_.time.second());
        int counted = 0;
        for (qint64 k = 0; search_.Step(); ++k) {
            const QDate date =
                weekly ? anchor.addDays(7 * interval * k) : anchor.addYears(int(interval * k));
            if (!date.isValid())
                break;
            if (counting && ++counted > count_)
                break;
            std::optional<QDateTime> found;
            if (Decides(QDateTime(date, time, Qt::UTC), found))
                return found;
        }
        return std::nullopt;
    }

    // Whether an occurrence can fall on one of the days from first to last (in the event's
    // zone) and in the span: what the rule's parts demand of a day, checked here before
    // libical's far costlier iterator is asked. Only ever says no when the answer is no.
    bool MayOccur(const icalrecurrencetype &rule, const QDate &firstDay,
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
            if (period % rule.interval != 0)
                continue;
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
            if (timeParts)
                return true;
            const QDateTime local = zones_.ToLocal(
                QDateTime(day, start_.dateOnly ? QTime(0, 0) : start_.time, Qt::UTC), start_.zone);
            if (local >= from_ && local < before_)
                return true;
        }
        return false;
    }

    // A rule started later than its own start takes the days and months it means from
    // there: those that the start gave it unsaid are written out.
    void SpellOutDefaults(icalrecurrencetype &rule) const {
        const QDate first = start_.date;
        const bool dayParts = Has(rule.by_day) || Has(rule.by_month_day) || Has(rule.by_year_day);
        if (rule.freq == ICAL_WEEKLY_RECURRENCE && !Has(rule.by_day)) {
            SetOne(rule.by_day, IcalWeekday(first));
        } else if (rule.freq == ICAL_MONTHLY_RECURRENCE && !Has(rule.by_day) &&
                   !Has(rule.by_month_day)) {
            SetOne(rule.by_month_day, first.day());
        } else if (rule.freq == ICAL_YEARLY_RECURRENCE) {
            if (Has(rule.by_week_no)) {
                if (!dayParts)
                    SetOne(rule.by_day, IcalWeekday(first));
            } else if (!dayParts) {
                if (!Has(rule.by_month))
                    SetOne(rule.by_month, first.month());
                SetOne(rule.by_month_day, first.day());
            }
        }
    }

    // Hourly, minutely and secondly rules: the occurrences of a period lie at the same
    // offsets from its start, and the limits hold for a whole period, so both are worked
    // out once and a day, hour or minute the limits exclude is passed over in one step.
    std::optional<QDateTime> BelowADay(const icalrecurrencetype &rule) {
        if (start_.dateOnly || DaysHavePositions(rule) || Has(rule.by_week_no))
            return std::nullopt;
        const qint64 unit = rule.freq == ICAL_HOURLY_RECURRENCE     ? 3600
                            : rule.freq == ICAL_MINUTELY_RECURRENCE ? 60
                                                                    : 1;
        const qint64 step = unit * rule.interval;
        QVarLengthArray<int, 64> offsets;
        if (unit == 3600) {
            QVarLengthArray<int, 64> minutes, seconds;
            for (int i = 0;
                 i < ICAL_BY_MINUTE_SIZE && rule.by_minute[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
                minutes.append(rule.by_minute[i]);
            for (int i = 0;
                 i < ICAL_BY_SECOND_SIZE && rule.by_second[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
                seconds.append(rule.by_second[i]);
            if (minutes.isEmpty())
                minutes.append(start_.time.minute());
            if (seconds.isEmpty())
                seconds.append(start_.time.second());
            for (int minute : minutes)
                for (int second : seconds)
                    offsets.append(minute * 60 + std::min(second, 59));
        } else if (unit == 60) {
            for (int i = 0;
                 i < ICAL_BY_SECOND_SIZE && rule.by_second[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
                offsets.append(std::min<int>(rule.by_second[i], 59));
            if (offsets.isEmpty())
                offsets.append(start_.time.second());
        } else {
            offsets.append(0);
        }
        std::sort(offsets.begin(), offsets.end());
        offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
        if (Has(rule.by_set_pos)) {
            QVarLengthArray<int, 64> chosen;
            for (int i = 0;
                 i < ICAL_BY_SETPOS_SIZE && rule.by_set_pos[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
                const int position = rule.by_set_pos[i];
                const qsizetype index = position > 0 ? position - 1 : offsets.size() + position;
                if (index >= 0 && index < offsets.size())
                    chosen.append(offsets[index]);
            }
            std::sort(chosen.begin(), chosen.end());
            chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
            offsets = chosen;
        }
        if (offsets.isEmpty())
            return std::nullopt;

        const DayLimits limits{&rule, false};
        const qint64 first = start_.Wall().toSecsSinceEpoch();
        const qint64 base = first - (((first % unit) + unit) % unit); // start of the first period
        const qint64 last = zones_.WallIn(before_, start_.zone).toSecsSinceEpoch() + 86400;
        const qint64 periods = (last - base) / step + 1;
        const bool counting =
            count_ > 0 &&
            double(count_) < double(std::max<qint64>(periods, 0) + 1) * offsets.size();
        // The first period that can hold a start from from on, an hour early for the
        // changes to and from summer time.
        const auto periodAt = [&](qint64 wall) {
            return wall <= base ? qint64(0) : (wall - base + step - 1) / step;
        };
        qint64 period = 0;
        if (!counting)
            period = std::max<qint64>(
                0, periodAt(zones_.WallIn(from_, start_.zone).toSecsSinceEpoch() - 3600 - unit));
        int counted = 0;
        while (search_.Step()) {
            const qint64 periodStart = base + period * step;
            if (periodStart > last)
                break;
            const QDateTime at = QDateTime::fromSecsSinceEpoch(periodStart, Qt::UTC);
            const QDate date = at.date();
            const QTime time = at.time();
            const qint64 dayStart = periodStart - time.msecsSinceStartOfDay() / 1000;
            if (!limits.Pass(date)) {
                period = std::max(period + 1, periodAt(dayStart + 86400));
                continue;
            }
            if (Has(rule.by_hour) && !Contains(rule.by_hour, ICAL_BY_HOUR_SIZE, time.hour())) {
                period = std::max(period + 1, periodAt(dayStart + (time.hour() + 1) * 3600));
                continue;
            }
            if (unit <= 60 && Has(rule.by_minute) &&
                !Contains(rule.by_minute, ICAL_BY_MINUTE_SIZE, time.minute())) {
                period = std::max(period + 1, periodAt(periodStart - time.second() + 60));
                continue;
            }
            if (unit == 1 && Has(rule.by_second) &&
                !Contains(rule.by_second, ICAL_BY_SECOND_SIZE, time.second())) {
                ++period;
                continue;
            }
            for (int offset : offsets) {
                const qint64 when = periodStart + offset;
                if (when < first)
                    continue;
                if (counting && ++counted > count_)
                    return std::nullopt;
                std::optional<QDateTime> found;
                if (Decides(QDateTime::fromSecsSinceEpoch(when, Qt::UTC), found))
                    return found;
            }
            ++period;
        }
        return std::nullopt;
    }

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

} // namespace

RecurrenceBudget::Search::Search(RecurrenceBudget &budget) : budget_(budget) {
    timer_.start();
}

RecurrenceBudget::Search::~Search() {
    const qint64 ns = timer_.nsecsElapsed();
    budget_.spentNs_ += ns;
    budget_.spentSteps_ += steps_;
    if (steps_ > kOrdinarySteps || ns > kOrdinarySearchNs) {
        budget_.hostileNs_ += ns;
        budget_.hostileSteps_ += steps_;
    }
}

bool RecurrenceBudget::Search::Step() {
    if (++steps_ > kMaxSteps)
        return false;
    if (timer_.nsecsElapsed() > kSearchNs) {
        cutShortByTime_ = true;
        return false;
    }
    return true;
}

bool RecurrenceBudget::Search::CutShortEarly() const {
    return cutShortByTime_ && steps_ <= kOrdinarySteps;
}

bool RecurrenceBudget::Spent() const {
    return hostileNs_ >= kHostileAllowanceNs || hostileSteps_ >= kHostileAllowanceSteps ||
           spentNs_ >= kAllowanceNs || (stepAllowance_ > 0 && spentSteps_ >= stepAllowance_);
}

std::optional<QDateTime> FirstOccurrence(const Repetition &repetition, const QDateTime &from,
                                         const QDateTime &before, const CalendarZones &zones,
                                         RecurrenceBudget &budget) {
    if (!repetition.rules.empty() && budget.Spent()) {
        budget.NoteSkipped();
        return std::nullopt;
    }
    const Exclusions exclusions(repetition.exceptions, zones, repetition.start.dateOnly);
    std::optional<QDateTime> best;
    const auto consider = [&](const CalendarTime &time) {
        const QDateTime local = zones.ToLocal(time);
        if (local >= from && local < before && (!best || local < *best) &&
            !exclusions.Contains(time.Wall(), local))
            best = local;
    };
    consider(repetition.start);
    for (const CalendarTime &date : repetition.dates)
        consider(date);
    icalerror_set_errors_are_fatal(0);
    for (const QByteArray &text : repetition.rules) {
        const icalrecurrencetype recurrence = icalrecurrencetype_from_string(text.constData());
        // A search the clock cut short after a few steps is made once more: the machine may
        // have been busy elsewhere, or it was the first search of the run, which pays for
        // loading the calendar data. A rule that is slow by itself is cut short again.
        for (int attempt = 0; attempt < 2; ++attempt) {
            RecurrenceBudget::Search search(budget);
            RuleSearch rule(repetition.start, from, best ? *best : before, zones, exclusions,
                            search);
            const std::optional<QDateTime> found = rule.Run(recurrence);
            if (found)
                best = found;
            if (found || !search.CutShortEarly())
                break;
        }
    }
    return best;
}

QByteArray RuleFrequency(QByteArrayView rule) {
    for (QByteArrayView rest = rule; !rest.isEmpty();) {
        const qsizetype semicolon = rest.indexOf(';');
        const QByteArrayView part = TrimmedValue(semicolon < 0 ? rest : rest.first(semicolon));
        rest = semicolon < 0 ? QByteArrayView() : rest.sliced(semicolon + 1);
        if (part.size() > 5 && qstrnicmp(part.data(), 5, "FREQ=", 5) == 0) {
            const QByteArray frequency = part.sliced(5).toByteArray().toUpper();
            return icalrecur_string_to_freq(frequency.constData()) == ICAL_NO_RECURRENCE
                       ? QByteArray()
                       : frequency;
        }
    }
    return {};
}

} // namespace wfw
