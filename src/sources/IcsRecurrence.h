// Moving a weekly or yearly event on to its first occurrence from a given time on.
#pragma once

#include <QDateTime>

namespace wfw {

// The first occurrence at or after from of a weekly event that starts before it: the
// start moved on in whole weeks, its time of day kept (zone-free wall-clock values).
QDateTime MoveWeekly(const QDateTime &start, const QDateTime &from);

// The same for a yearly event: the same day and month of a following year, at 00:00.
// A start on 29 February has no occurrence in a year without that day.
QDateTime MoveYearly(const QDateTime &start, const QDateTime &from);

} // namespace wfw
