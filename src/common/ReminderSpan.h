// SPDX-License-Identifier: GPL-3.0-or-later
// The days around today that a reminder covers, defined once for the readers and the rules.
#pragma once

#include <QDate>
#include <QtGlobal>

namespace wfw {

// Day offsets from today, both ends included.
struct DayOffsets {
    int first;
    int last;
    constexpr bool Contains(qint64 offset) const { return first <= offset && offset <= last; }
    QDate FirstDay(const QDate &today) const { return today.addDays(first); }
    QDate LastDay(const QDate &today) const { return today.addDays(last); }
};

// The days that have a day word, "Vorvorgestern" to "Überübermorgen"; birthdays remind on
// them (the farthest back only on Mondays, the farthest ahead only on Fridays).
inline constexpr DayOffsets kNamedDays{-3, 3};
inline constexpr DayOffsets kBirthdayDays = kNamedDays;
// The days whose appointments are gathered: yesterday to the third day ahead, which only a
// Friday names.
inline constexpr DayOffsets kAppointmentDays{-1, 3};
// On a pre-warning day, round birthdays are announced up to this many days ahead.
inline constexpr int kRoundBirthdayLastOffset = 60;

} // namespace wfw
