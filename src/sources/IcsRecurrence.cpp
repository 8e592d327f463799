// Moving a weekly or yearly event on to its first occurrence from a given time on.
#include "sources/IcsRecurrence.h"

#include <algorithm>

namespace wfw {

QDateTime MoveWeekly(const QDateTime &start, const QDateTime &from) {
    constexpr qint64 kSecondsPerWeek = 7 * 24 * 3600;
    const qint64 weeks = (start.secsTo(from) + kSecondsPerWeek - 1) / kSecondsPerWeek;
    return start.addDays(7 * weeks);
}

QDateTime MoveYearly(const QDateTime &start, const QDateTime &from) {
    const QDate first = start.date();
    // Every occurrence in a year up to two before from's lies before it: skip those.
    for (int year = std::max(first.year() + 1, from.date().year() - 1);; ++year) {
        const QDate date(year, first.month(), first.day());
        if (!date.isValid())
            continue; // 29 February in a year without it
        const QDateTime occurrence(date, QTime(0, 0), Qt::UTC);
        if (occurrence >= from)
            return occurrence;
    }
}

} // namespace wfw
