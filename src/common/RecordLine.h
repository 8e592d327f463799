// SPDX-License-Identifier: GPL-3.0-or-later
// A record line, "DD.MM.YYYY text": its day and month, year and text read at their places.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>
#include <utility>

namespace wfw {

// The year a record line gives when it does not know the year (a yearly date).
inline const QString kUnknownYearText = QStringLiteral("0000");

// A view of one record line. Every part is read at its fixed place; a line too short for
// a part gives what it holds of it (possibly nothing).
class RecordLine {
  public:
    explicit RecordLine(QStringView line) : line_(line) {}

    // Long enough to hold "DD.MM"; a shorter line matches days by its beginning.
    bool HoldsDayMonth() const { return line_.size() >= kDayMonthLength; }
    QStringView DayText() const { return line_.left(2); }
    QStringView MonthText() const { return line_.mid(3, 2); }
    // "DD.MM." when the line has the dot after the month; empty otherwise.
    QStringView DayMonthDot() const;
    // Day and month when both are two digits; nothing otherwise.
    std::optional<std::pair<int, int>> DayMonth() const;
    // The four places of the year, "0000" for a yearly date.
    QStringView YearText() const { return line_.mid(6, 4); }
    // The year's leading digits as a number; 0 when there are none.
    int LeadingYear() const;
    // "DD.MM.YYYY".
    QStringView DateText() const { return line_.left(kDateLength); }
    // The text after the date and its blank: the person or the appointment.
    QStringView Text() const {
        return line_.size() > kTextStart ? line_.mid(kTextStart) : QStringView();
    }
    // A one-time appointment: its text begins with "@".
    bool IsOneTime() const { return Text().startsWith(QLatin1Char('@')); }

  private:
    static constexpr qsizetype kDayMonthLength = 5;
    static constexpr qsizetype kDateLength = 10;
    static constexpr qsizetype kTextStart = 11;
    QStringView line_;
};

// "DD.MM.0000": the date of a record whose year is not known.
QString RecordDateWithoutYear(const QDate &date);
// The record line with its year replaced by "0000".
QString WithUnknownYear(QString line);
// The start of an appointment record: "DD.MM.YYYY " and, unless the appointment lasts all
// day, "@" and the start time (none at midnight).
QString AppointmentRecordStart(const QDateTime &start, bool allDay);

} // namespace wfw
