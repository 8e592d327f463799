// The German words for the days around today, as both kinds of reminder name them.
#include "reminder/DayWords.h"

#include "common/DateHelpers.h"
#include "common/ReminderSpan.h"

namespace wfw {

std::optional<QString> DayWord(qint64 offset, const QDate &today) {
    static_assert(kNamedDays.first == -3 && kNamedDays.last == 3, "a word for each named day");
    switch (offset) {
    case -3:
        return IsMonday(today) ? std::optional(QStringLiteral("Vorvorgestern")) : std::nullopt;
    case -2:
        return QStringLiteral("Vorgestern");
    case -1:
        return QStringLiteral("Gestern");
    case 0:
        return QStringLiteral("Heute");
    case 1:
        return QStringLiteral("Morgen");
    case 2:
        return QStringLiteral("Übermorgen");
    case 3:
        return IsFriday(today) ? std::optional(QStringLiteral("Überübermorgen")) : std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace wfw
