// Date helpers: serial day numbers, the German date form, weekdays.
#include "common/DateHelpers.h"

namespace wfw {
namespace {
const QDate kSerialZero(1899, 12, 30);

// Reads 1..maxDigits decimal digits at the whole of text; -1 when text is not that.
int ReadNumber(QStringView text, int minDigits, int maxDigits) {
    if (text.size() < minDigits || text.size() > maxDigits)
        return -1;
    int value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}
} // namespace

qint64 SerialDay(const QDate &date) { return kSerialZero.daysTo(date); }

QDate DateFromSerial(qint64 serial) { return kSerialZero.addDays(serial); }

QString FormatDateDMY(const QDate &date) {
    return QStringLiteral("%1.%2.%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year());
}

std::optional<QDate> ParseDateDMY(QStringView text) {
    const qsizetype firstDot = text.indexOf(QLatin1Char('.'));
    const qsizetype secondDot = firstDot < 0 ? -1 : text.indexOf(QLatin1Char('.'), firstDot + 1);
    if (secondDot < 0)
        return std::nullopt;
    const int day = ReadNumber(text.left(firstDot), 1, 2);
    const int month = ReadNumber(text.mid(firstDot + 1, secondDot - firstDot - 1), 1, 2);
    const int year = ReadNumber(text.mid(secondDot + 1), 4, 4);
    if (day < 1 || month < 1 || year < 1 || !QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

std::optional<QDate> PlaceDayMonth(QStringView dayMonthDot, int year, bool leapToMarch) {
    if (leapToMarch && dayMonthDot == QLatin1String("29.02.") && !QDate::isLeapYear(year))
        return QDate(year, 3, 1);
    return ParseDateDMY(dayMonthDot.toString() + QString::number(year).rightJustified(4, QLatin1Char('0')));
}

bool IsMonday(const QDate &date) { return date.dayOfWeek() == Qt::Monday; }
bool IsFriday(const QDate &date) { return date.dayOfWeek() == Qt::Friday; }

} // namespace wfw
