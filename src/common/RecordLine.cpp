// SPDX-License-Identifier: GPL-3.0-or-later
// A record line, "DD.MM.YYYY text": its day and month, year and text read at their places.
#include "common/RecordLine.h"

#include "common/DateHelpers.h"
#include "common/TextHelpers.h"

namespace wfw {

QStringView RecordLine::DayMonthDot() const {
    if (line_.size() < kDayMonthLength + 1 || line_.at(kDayMonthLength) != QLatin1Char('.'))
        return {};
    return line_.left(kDayMonthLength + 1);
}

std::optional<std::pair<int, int>> RecordLine::DayMonth() const {
    return ReadDayMonth(line_);
}

int RecordLine::LeadingYear() const {
    const QStringView year = YearText();
    qsizetype digits = 0;
    while (digits < year.size() && DigitsAt(year, digits, 1) >= 0)
        ++digits;
    return digits == 0 ? 0 : DigitsValue(year.left(digits));
}

QString RecordDateWithoutYear(const QDate &date) {
    return DateText(date).left(6) + kUnknownYearText;
}

QString WithUnknownYear(QString line) {
    return line.replace(6, 4, kUnknownYearText);
}

QString AppointmentRecordStart(const QDateTime &start, bool allDay) {
    // DateTimeText gives the date, then a blank and the time unless it is midnight.
    const QString dateTime = DateTimeText(start);
    QString line = dateTime.left(11);
    if (!allDay)
        line += QLatin1Char('@') + dateTime.mid(11, 16);
    return line;
}

} // namespace wfw
