// SPDX-License-Identifier: GPL-3.0-or-later
// The German words for the days around today, as both kinds of reminder name them.
#include "reminder/DayWords.h"

#include "common/DateHelpers.h"
#include "common/ReminderSpan.h"
#include "reminder/ReminderTexts.h"

namespace wfw {

using namespace reminder_texts;

std::optional<QString> DayWord(qint64 offset, const QDate &today) {
    static_assert(kNamedDays.first == -3 && kNamedDays.last == 3, "a word for each named day");
    switch (offset) {
    case -3:
        return IsMonday(today) ? std::optional(kThreeDaysAgo) : std::nullopt;
    case -2:
        return kTwoDaysAgo;
    case -1:
        return kYesterday;
    case 0:
        return kToday;
    case 1:
        return kTomorrow;
    case 2:
        return kInTwoDays;
    case 3:
        return IsFriday(today) ? std::optional(kInThreeDays) : std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace wfw
