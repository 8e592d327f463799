// SPDX-License-Identifier: GPL-3.0-or-later
// Date helpers: serial day numbers, the German date form, weekdays.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <utility>

namespace wfw {

// Whole days since 30 December 1899 (14 December 2025 is 46005).
qint64 SerialDay(const QDate &date);
QDate DateFromSerial(qint64 serial);

// DD.MM.YYYY with the year unpadded (31.12.999).
QString FormatDateDMY(const QDate &date);

// DD.MM.YYYY with a four-digit year (31.12.0999), as record lines place it.
QString DateText(const QDate &date);
// DateText and, unless the time of day is exactly 00:00:00, a blank and HH:MM:SS.
QString DateTimeText(const QDateTime &value);

// Reads a date in the German short form D.M.YYYY (one or two digits for day and month,
// four for the year, nothing else); nothing when it is no real date (year 0 is none).
std::optional<QDate> ParseDateDMY(QStringView text);

// Day and month of a text that begins "DD.MM" (two ASCII digits each); nothing otherwise.
std::optional<std::pair<int, int>> ReadDayMonth(QStringView text);

// The day and month of a date text like "29.02." placed in a year; 29 February falls on
// 1 March in a year without that day when leapToMarch is set.
std::optional<QDate> PlaceDayMonth(QStringView dayMonthDot, int year, bool leapToMarch);

bool IsMonday(const QDate &date);
bool IsFriday(const QDate &date);

} // namespace wfw
