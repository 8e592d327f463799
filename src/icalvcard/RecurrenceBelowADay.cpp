// SPDX-License-Identifier: GPL-3.0-or-later
// The search for hourly, minutely and secondly rules, worked out here period by period
// rather than through libical's iterator.
#include "icalvcard/RecurrenceSearch.h"

#include <QVarLengthArray>

#include <algorithm>

namespace wfw::recurrence_detail {

// Lays a grid of periods from the start, step seconds apart, and tries fixed offsets within each.
// Everything is counted in zone-free wall time, so a change to summer time does not shift the
// grid. Periods the rule's day, hour or minute limits exclude are jumped over in one go.
std::optional<QDateTime> RuleSearch::BelowADay(const icalrecurrencetype &rule) {
    if (start_.dateOnly || DaysHavePositions(rule) || Has(rule.by_week_no))
        return std::nullopt;
    const qint64 unit = rule.freq == ICAL_HOURLY_RECURRENCE     ? 3600
                        : rule.freq == ICAL_MINUTELY_RECURRENCE ? 60
                                                                : 1;
    // The interval must be at least 1: step is a divisor below and moves the search forward.
    const qint64 step = unit * rule.interval;
    // Seconds from the start of a period at which the rule falls. An hourly rule with
    // BYMINUTE=0,30 that starts at 09:00:20 gets 20 and 1820.
    QVarLengthArray<int, 64> offsets;
    if (unit == 3600) {
        QVarLengthArray<int, 64> minutes, seconds;
        for (int i = 0; i < ICAL_BY_MINUTE_SIZE && rule.by_minute[i] != ICAL_RECURRENCE_ARRAY_MAX;
             ++i)
            minutes.append(rule.by_minute[i]);
        for (int i = 0; i < ICAL_BY_SECOND_SIZE && rule.by_second[i] != ICAL_RECURRENCE_ARRAY_MAX;
             ++i)
            seconds.append(rule.by_second[i]);
        if (minutes.isEmpty())
            minutes.append(start_.time.minute());
        if (seconds.isEmpty())
            seconds.append(start_.time.second());
        // A second of 60 counts as 59, so that it stays within its minute.
        for (int minute : minutes)
            for (int second : seconds)
                offsets.append(minute * 60 + std::min(second, 59));
    } else if (unit == 60) {
        for (int i = 0; i < ICAL_BY_SECOND_SIZE && rule.by_second[i] != ICAL_RECURRENCE_ARRAY_MAX;
             ++i)
            offsets.append(std::min<int>(rule.by_second[i], 59));
        if (offsets.isEmpty())
            offsets.append(start_.time.second());
    } else {
        offsets.append(0);
    }
    // The set positions below need ascending order, and a value listed twice (or 59 beside 60)
    // must not count twice towards COUNT.
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    if (Has(rule.by_set_pos)) {
        QVarLengthArray<int, 64> chosen;
        for (int i = 0; i < ICAL_BY_SETPOS_SIZE && rule.by_set_pos[i] != ICAL_RECURRENCE_ARRAY_MAX;
             ++i) {
            const int position = rule.by_set_pos[i];
            // With offsets 0, 900 and 1800, position 2 picks 900 and -1 picks 1800. Position 0 or
            // one beyond the list falls outside the range and is ignored.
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
    // The double remainder rounds down before 1970 too: for hours, -1 gives the remainder 3599 and
    // so the base -3600.
    const qint64 base = first - (((first % unit) + unit) % unit); // start of the first period
    const qint64 last = zones_.WallIn(before_, start_.zone).toSecsSinceEpoch() + 86400;
    const qint64 periods = (last - base) / step + 1;
    // COUNT matters only if it can run out by last. If it can, the search must begin at period 0
    // to count every start; otherwise it may jump ahead. The product is a double so that it cannot
    // overflow.
    const bool counting =
        count_ > 0 && double(count_) < double(std::max<qint64>(periods, 0) + 1) * offsets.size();
    // The first period that can hold a start from from on, an hour early for the
    // changes to and from summer time.
    const auto periodAt = [&](qint64 wall) {
        // Rounds up to the first period beginning at or after wall: with base 0 and step 7200,
        // 7200 gives 1 and 7201 gives 2.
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
            // One jump to the next day instead of up to 1440 turns for a minutely rule; period + 1
            // guarantees progress.
            period = std::max(period + 1, periodAt(dayStart + 86400));
            continue;
        }
        if (Has(rule.by_hour) && !Contains(rule.by_hour, ICAL_BY_HOUR_SIZE, time.hour())) {
            period = std::max(period + 1, periodAt(dayStart + (time.hour() + 1) * 3600));
            continue;
        }
        // Not for hourly rules: their minutes are already in offsets, and their periods begin at
        // minute 0, which BYMINUTE=30 would reject.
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
            // The first period may begin before the start itself; such offsets are neither tried
            // nor counted.
            if (when < first)
                continue;
            // With COUNT=3 the third start is still tried and the fourth ends the search.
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

} // namespace wfw::recurrence_detail
