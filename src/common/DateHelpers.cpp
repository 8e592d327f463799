// SPDX-License-Identifier: GPL-3.0-or-later
// Date helpers: serial day numbers, the German date form, weekdays.
#include "common/DateHelpers.h"

#include "common/TextHelpers.h"

#include <algorithm>

namespace wfw {
namespace {
// Day 0 of the count: 1 January 1900 is 2, and earlier dates are negative.
const QDate kSerialZero(1899, 12, 30);

// The number that the whole of text writes in minDigits to maxDigits digits; -1 otherwise.
int ReadNumber(QStringView text, int minDigits, int maxDigits) {
    // Checked before the digits are read, so an empty field, such as the month in "1..2025", gives
    // -1.
    if (text.size() < minDigits || text.size() > maxDigits)
        return -1;
    return DigitsValue(text);
}
} // namespace

// An invalid date gives 0, the same number as 30 December 1899, because daysTo returns 0 for it.
qint64 SerialDay(const QDate &date) {
    return kSerialZero.daysTo(date);
}

QDate DateFromSerial(qint64 serial) {
    return kSerialZero.addDays(serial);
}

QString FormatDateDMY(const QDate &date) {
    if (date.isValid()) {
        // By hand: a reminder formats many dates, and arg() reads its pattern every time.
        QString text;
        // Day and month with their dots take six characters, which leaves five for the year.
        text.reserve(11);
        for (const int part : {date.day(), date.month()}) {
            text += QChar(char16_t(u'0' + part / 10));
            text += QChar(char16_t(u'0' + part % 10));
            text += QLatin1Char('.');
        }
        return text + QString::number(date.year());
    }
    // An invalid date has 0 for all three parts and comes out as "00.00.0".
    return QStringLiteral("%1.%2.%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year());
}

QString DateText(const QDate &date) {
    return QStringLiteral("%1.%2.%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString DateTimeText(const QDateTime &value) {
    QString text = DateText(value.date());
    const QTime time = value.time();
    // Milliseconds do not count: half a second past midnight still gives the date alone.
    if (time.hour() != 0 || time.minute() != 0 || time.second() != 0)
        text += QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
    return text;
}

std::optional<QDate> ParseDateDMY(QStringView text) {
    const qsizetype firstDot = text.indexOf(QLatin1Char('.'));
    // The -1 of a missing first dot is carried on, so the one check below covers both dots.
    const qsizetype secondDot = firstDot < 0 ? -1 : text.indexOf(QLatin1Char('.'), firstDot + 1);
    if (secondDot < 0)
        return std::nullopt;
    const int day = ReadNumber(text.left(firstDot), 1, 2);
    const int month = ReadNumber(text.mid(firstDot + 1, secondDot - firstDot - 1), 1, 2);
    // A third dot ends up in this part: "1.2.2025." leaves "2025.", five characters, and is
    // refused.
    const int year = ReadNumber(text.mid(secondDot + 1), 4, 4);
    if (day < 1 || month < 1 || year < 1 || !QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

std::optional<std::pair<int, int>> ReadDayMonth(QStringView text) {
    // Read for every line of a list file: the four digits are looked at directly.
    const auto digit = [&text](qsizetype at) {
        const char16_t c = text[at].unicode();
        return c >= u'0' && c <= u'9' ? c - u'0' : -1;
    };
    // The size is tested first because the indexing after it needs five characters. Only the form
    // is checked: "99.99" passes as 99 and 99, so callers must test the range.
    if (text.size() < 5 || text[2] != QLatin1Char('.') ||
        std::min({digit(0), digit(1), digit(3), digit(4)}) < 0)
        return std::nullopt;
    return std::pair{digit(0) * 10 + digit(1), digit(3) * 10 + digit(4)};
}

std::optional<QDate> PlaceDayMonth(QStringView dayMonthDot, int year, bool leapToMarch) {
    // Only "DD.MM." followed by a four-digit year forms a date.
    if (dayMonthDot.size() != 6 || dayMonthDot.at(5) != QLatin1Char('.') || year < 1 || year > 9999)
        return std::nullopt;
    const std::optional<std::pair<int, int>> dayMonth = ReadDayMonth(dayMonthDot);
    if (!dayMonth)
        return std::nullopt;
    const auto [day, month] = *dayMonth;
    // "29.02." in 2025 becomes 1 March here. Without leapToMarch it goes on to the validity check
    // and gives nothing; in 2024 it stays 29 February.
    if (leapToMarch && day == 29 && month == 2 && !QDate::isLeapYear(year))
        return QDate(year, 3, 1);
    if (!QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

// False for an invalid date, whose dayOfWeek is 0; the same holds for IsFriday.
bool IsMonday(const QDate &date) {
    return date.dayOfWeek() == Qt::Monday;
}
bool IsFriday(const QDate &date) {
    return date.dayOfWeek() == Qt::Friday;
}

} // namespace wfw
