// SPDX-License-Identifier: GPL-3.0-or-later
// The record line's parts, also of lines too short to hold them all.
#include "common/RecordLine.h"

#include <gtest/gtest.h>

using namespace wfw;

// The parts lie at fixed places counted from 0: day and month with their dots at 0 to 5, the year
// at 6 to 9, the text from 11. A part the line is too short for comes back empty, or as 0 for the
// year's number.
TEST(RecordLine, ReadsEachPartAtItsPlace) {
    struct Case {
        QString line;
        bool holdsDayMonth;
        QString dayMonthDot;
        QString year;
        int leadingYear;
        QString text;
        bool oneTime;
    };
    // In "29.02 Anna" place 5 holds a blank instead of the dot, so there is no dotted date, yet
    // places 6 to 9 still give "Anna" as the year's text. The number stops at the first sign that
    // is no digit: "19x0" gives 19 and "Anna" gives 0. A text that begins with "@" makes the
    // record a one-time one.
    const Case cases[] = {
        {"14.12.1980 Herr Max Mustermann", true, "14.12.", "1980", 1980, "Herr Max Mustermann",
         false},
        {"01.05.0000 @10:30:00 Zahnarzt", true, "01.05.", "0000", 0, "@10:30:00 Zahnarzt", true},
        {"03.05.19x0 Erika", true, "03.05.", "19x0", 19, "Erika", false},
        {"29.02.", true, "29.02.", "", 0, "", false},
        {"29.02 Anna", true, "", "Anna", 0, "", false},
        {"1.5.", false, "", "", 0, "", false},
        {"01.05.2025 ", true, "01.05.", "2025", 2025, "", false},
        {"01.05.2025 @", true, "01.05.", "2025", 2025, "@", true},
    };
    for (const Case &c : cases) {
        const RecordLine record(c.line);
        EXPECT_EQ(record.HoldsDayMonth(), c.holdsDayMonth) << c.line.toStdString();
        EXPECT_EQ(record.DayMonthDot().toString(), c.dayMonthDot) << c.line.toStdString();
        EXPECT_EQ(record.YearText().toString(), c.year) << c.line.toStdString();
        EXPECT_EQ(record.LeadingYear(), c.leadingYear) << c.line.toStdString();
        EXPECT_EQ(record.Text().toString(), c.text) << c.line.toStdString();
        EXPECT_EQ(record.IsOneTime(), c.oneTime) << c.line.toStdString();
    }
    EXPECT_EQ(RecordLine(QStringLiteral("14.12.1980 Max")).MonthText(), QStringLiteral("12"));
    EXPECT_EQ(RecordLine(QStringLiteral("14.12.1980 Max")).DayText(), QStringLiteral("14"));
}

TEST(RecordLine, WritesDatesWithoutYearAndAppointmentStarts) {
    EXPECT_EQ(RecordDateWithoutYear(QDate(2025, 3, 7)), "07.03.0000");
    // Only the four digits of the year are replaced; the time and text after them stay as they
    // are.
    EXPECT_EQ(WithUnknownYear("24.12.2024 18:00:00 Bescherung"), "24.12.0000 18:00:00 Bescherung");
    EXPECT_EQ(AppointmentRecordStart(QDateTime(QDate(2016, 5, 27), QTime(10, 30)), false),
              "27.05.2016 @10:30:00");
    // With true the time of 10:30 is left out together with its "@", and the start ends in the
    // blank that the text follows.
    EXPECT_EQ(AppointmentRecordStart(QDateTime(QDate(2016, 5, 27), QTime(10, 30)), true),
              "27.05.2016 ");
    // At midnight the date text has no time, and the "@" follows the date directly.
    EXPECT_EQ(AppointmentRecordStart(QDateTime(QDate(2016, 5, 27), QTime(0, 0)), false),
              "27.05.2016@");
}
