// SPDX-License-Identifier: GPL-3.0-or-later
// Ordering, month labels and columns of the birthday list.
#include "lists/BirthdayList.h"

#include <gtest/gtest.h>

namespace wfw {
namespace {

// Checks the birthday list at two levels. Ordering, range sorting and month labels are called
// directly on plain string lists. The column and error tests go through BuildBirthdayList, whose
// bytes Lines() cuts into rows so that they can be compared without the lines ahead of them. The
// fixed date keeps the built lists the same on whatever day the tests run.
const QDate kToday(2025, 12, 14);

// Text ending in CR LF splits into its lines plus one empty string, so "a\r\nb\r\n" gives "a" and
// "b" once that is taken off.
QStringList Lines(const QByteArray &bytes) {
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeLast(), QString()); // the last line ends with CR LF too
    return lines;
}

TEST(BirthdayList, KeepsTheFirstGatheredOfLinesEqualButForCase) {
    // Outlook's lines are gathered before the file's.
    const QStringList outlookFirst = {"03.05.1980 Frau Erika Fleißig",
                                      "14.01.1990 Herr Jörg Müller", "03.05.1980 Frau Anna Zorn",
                                      "14.01.1990 HERR JÖRG MÜLLER"};
    EXPECT_EQ(OrderBirthdayEntries(outlookFirst),
              QStringList({"14.01.1990 Herr Jörg Müller", "03.05.1980 Frau Anna Zorn",
                           "03.05.1980 Frau Erika Fleißig"}));
    // With the order of the input reversed the other spelling stays: position decides, not the use
    // of capitals.
    const QStringList capitalsFirst = {"14.01.1990 HERR JÖRG MÜLLER",
                                       "14.01.1990 Herr Jörg Müller"};
    EXPECT_EQ(OrderBirthdayEntries(capitalsFirst), QStringList({"14.01.1990 HERR JÖRG MÜLLER"}));
}

// The year counts only within one day: 14.01. runs 1962, 1975, 1990, yet 01.02.2000 still comes
// before 29.02.1972.
TEST(BirthdayList, OrdersByDayThenYearOfBirth) {
    const QStringList ordered = OrderBirthdayEntries(
        {"05.11.1979 Herr Lutz Durstig", "14.01.1990 Herr B", "29.02.1972 Herr Dieter Eifrig",
         "14.01.1962 Frau A", "01.02.2000 Herr C", "14.01.1975 Frau D"});
    EXPECT_EQ(ordered, QStringList({"14.01.1962 Frau A", "14.01.1975 Frau D", "14.01.1990 Herr B",
                                    "01.02.2000 Herr C", "29.02.1972 Herr Dieter Eifrig",
                                    "05.11.1979 Herr Lutz Durstig"}));
}

TEST(BirthdayList, SortsOnlyTheGivenRangeAndKeepsTheOrderOfOneDay) {
    QStringList lines = {"31.12.2000 z", "02.03.1990 b", "01.03.1990 c", "02.03.1980 a",
                         "01.01.2000 y"};
    // Only indexes 1 to 3 may move, so 01.01.2000 stays last. The two entries of 02.03. keep 1990
    // before 1980: this sort ignores the year and must be stable.
    SortBirthdayLinesByDay(lines, 1, 3);
    EXPECT_EQ(lines, QStringList({"31.12.2000 z", "01.03.1990 c", "02.03.1990 b", "02.03.1980 a",
                                  "01.01.2000 y"}));
}

TEST(BirthdayList, LabelsTheFirstEntryOfEachMonth) {
    EXPECT_EQ(MonthLabels({"01.01.1990 a", "31.01.1990 b", "02.03.1990 c", "03.03.1990 d"}),
              QStringList({"Jan", "", "Mär", ""}));
    // Months 0 and above 12 have no abbreviation; the entries after them still get theirs.
    EXPECT_EQ(MonthLabels({"07.00.1988 a", " 05.02.1990 b", "01.13.1999 c", "01.13.1999 d"}),
              QStringList({"", "Feb", "", ""}));
}

TEST(BirthdayList, AnEntryWithoutMonthEndsTheBuildWithAGermanMessage) {
    try {
        // Characters 4 and 5 of "1.5.1990 b" are ".1", which is no month number; the valid entry
        // before it does not save the build.
        BuildBirthdayList({"01.01.1990 a", "1.5.1990 b"}, ListFormat::Txt, false, kToday);
        FAIL() << "no error";
    } catch (const ListError &error) {
        EXPECT_STREQ(error.what(),
                     "Der Eintrag \"1.5.1990 b\" hat an der 4. und 5. Stelle keinen Monat.");
    }
}

TEST(BirthdayList, TwoRtfColumnsOfASingleEntry) {
    const QStringList lines =
        Lines(BuildBirthdayList({"03.05.1980 Frau X"}, ListFormat::Rtf, true, kToday));
    // The odd entry keeps its trailing blank and ends without \par before the closing brace.
    EXPECT_EQ(lines.mid(4), QStringList({R"(\b Mai\b0\tab 03.05.1980 Frau X\tab )", "}"}));
}

// Columns fill downwards: the left one takes three of the five entries, so row i pairs entry i
// with entry i + 3. The empty cell between them is the right column's month label, blank because
// e3 is still in January.
TEST(BirthdayList, TwoColumnsOfFiveEntries) {
    const QStringList entries = {"01.01.2000 e0", "02.01.2000 e1", "03.01.2000 e2", "04.01.2000 e3",
                                 "05.01.2000 e4"};
    const QStringList rtf = Lines(BuildBirthdayList(entries, ListFormat::Rtf, true, kToday));
    EXPECT_EQ(rtf.mid(4),
              QStringList({R"(\b Jan\b0\tab 01.01.2000 e0\tab \tab 04.01.2000 e3\tab\par)",
                           R"(\tab 02.01.2000 e1\tab \tab 05.01.2000 e4\tab\par)",
                           R"(\tab 03.01.2000 e2\tab )", "}"}));
    const QStringList tex = Lines(BuildBirthdayList(entries, ListFormat::Tex, true, kToday));
    EXPECT_EQ(tex.mid(25, 3),
              QStringList({R"(\textbf{Jan} & 01.01.2000 e0 &  & 04.01.2000 e3\\)",
                           R"(& 02.01.2000 e1 &  & 05.01.2000 e4\\)", R"(& 03.01.2000 e2 & &\\)"}));
}

} // namespace
} // namespace wfw
