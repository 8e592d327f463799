// SPDX-License-Identifier: GPL-3.0-or-later
// Birthday sentences: openings by weekday, ages, pronouns, 29 February, pre-warnings.
#include "reminder/BirthdayRules.h"

#include <gtest/gtest.h>

using namespace wfw;

namespace {
const QDate kSunday(2025, 12, 14); // serial day 46005
const QDate kMonday(2025, 12, 15);
const QDate kWednesday(2025, 12, 17);
const QDate kFriday(2025, 12, 19);
} // namespace

TEST(BirthdayRules, DaySentences) {
    struct Case {
        QDate today;
        QString record;
        QString sentence; // empty: no sentence
    };
    const Case cases[] = {
        {kSunday, "14.12.1980 Herr Max Mustermann",
         "Heute, am 14.12.2025, hat Herr Max Mustermann seinen 45. Geburtstag !"},
        {kSunday, "12.12.1990 Frau Erika Musterfrau",
         "Vorgestern, am 12.12.2025, hatte Frau Erika Musterfrau ihren 35. Geburtstag !"},
        {kSunday, "13.12.1990 Frau Erika Musterfrau",
         "Gestern, am 13.12.2025, hatte Frau Erika Musterfrau ihren 35. Geburtstag !"},
        {kSunday, "15.12.2000 Herr A", "Morgen, am 15.12.2025, hat Herr A seinen 25. Geburtstag !"},
        {kSunday, "16.12.2020 Jonas", "Übermorgen, am 16.12.2025, hat Jonas den  5. Geburtstag !"},
        {kSunday, "14.12.1980 herr klein",
         "Heute, am 14.12.2025, hat herr klein den 45. Geburtstag !"},
        {kSunday, "14.12.1980      Lutz Durstig",
         "Heute, am 14.12.2025, hat      Lutz Durstig den 45. Geburtstag !"},
        // A birth year still to come is no age; this year's is the day of birth.
        {kSunday, "14.12.2030 Herr Zukunft", "Heute, am 14.12.2025, hat Herr Zukunft Geburtstag !"},
        {kSunday, "15.12.2025 Frau Neu",
         "Morgen, am 15.12.2025, hat Frau Neu ihren  0. Geburtstag !"},
        {QDate(2025, 12, 30), "01.01.2026 Herr Neujahrskind",
         "Übermorgen, am 01.01.2026, hat Herr Neujahrskind Geburtstag !"},
        // The outer days only on Monday (back) and Friday (ahead).
        {kMonday, "12.12.1970 Herr Freitag",
         "Vorvorgestern, am 12.12.2025, hatte Herr Freitag seinen 55. Geburtstag !"},
        {kFriday, "22.12.1970 Herr Montag",
         "Überübermorgen, am 22.12.2025, hat Herr Montag seinen 55. Geburtstag !"},
        {kWednesday, "20.12.1970 Herr Samstag", ""},
        {kWednesday, "14.12.1970 Herr Sonntag", ""},
        // Across the new year the age uses the year of the day itself.
        {QDate(2025, 12, 30), "01.01.1990 Herr Neujahr",
         "Übermorgen, am 01.01.2026, hat Herr Neujahr seinen 36. Geburtstag !"},
        // Malformed dates never match.
        {kSunday, "4.12.1980 Herr Kurz", ""},
        {kSunday, " 14.12.1980 Herr Eingerückt", ""},
        {kSunday, "", ""},
        // An unknown birth year: no age, no pronoun.
        {kSunday, "14.12.0000 Herr Max Mustermann",
         "Heute, am 14.12.2025, hat Herr Max Mustermann Geburtstag !"},
        {kSunday, "13.12.0000 Frau Unbekannt",
         "Gestern, am 13.12.2025, hatte Frau Unbekannt Geburtstag !"},
        // 29 February: on 1 March with a note in a year without it, on the day in a leap year.
        {QDate(2025, 3, 1), "29.02.1972 Herr Dieter Eifrig",
         "Heute, am 01.03.2025, hat Herr Dieter Eifrig seinen 53. Geburtstag !\r\t"
         "Eigentlicher Geburtstag ist der 29.02.!"},
        {QDate(2024, 2, 29), "29.02.1972 Herr Dieter Eifrig",
         "Heute, am 29.02.2024, hat Herr Dieter Eifrig seinen 52. Geburtstag !"},
        {QDate(2024, 3, 1), "29.02.1972 Herr Dieter Eifrig",
         "Gestern, am 29.02.2024, hatte Herr Dieter Eifrig seinen 52. Geburtstag !"},
    };
    for (const Case &c : cases) {
        const QStringList lines = BuildBirthdayReminders({c.record}, c.today, 0).ToStringList();
        EXPECT_EQ(lines, c.sentence.isEmpty() ? QStringList() : QStringList({c.sentence}))
            << c.record.toStdString() << " on " << c.today.toString().toStdString();
    }
}

TEST(BirthdayRules, SentencesAreSortedByDateAndDuplicatesKept) {
    const QStringList records = {"15.12.1980 Herr B", "13.12.1980 Herr A", "14.12.1980 Herr C",
                                 "13.12.1980 Herr A"};
    const QStringList lines = BuildBirthdayReminders(records, kSunday, 0).ToStringList();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("Gestern") && lines[1].startsWith("Gestern"));
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_TRUE(lines[2].startsWith("Heute"));
    EXPECT_TRUE(lines[3].startsWith("Morgen"));
}

TEST(BirthdayRules, PrewarningDaysFollowTheSerialDayNumber) {
    EXPECT_TRUE(PrewarningDay(kSunday, 3)); // 46005 = 3 * 15335
    EXPECT_FALSE(PrewarningDay(kMonday, 3));
    EXPECT_TRUE(PrewarningDay(kSunday, -3)); // a negative interval acts like its absolute value
    EXPECT_FALSE(PrewarningDay(kSunday, 0));
    EXPECT_TRUE(PrewarningDay(kMonday, 1));
    EXPECT_FALSE(PrewarningDay(kSunday, -48)); // "/r" alone
}

TEST(BirthdayRules, RoundBirthdaysAreAnnouncedUnderTheirHeading) {
    const QStringList records = {
        "02.02.1966 Herr Max Mustermann", // 60 on day 50: announced
        "13.01.1991 Frau Fünfunddreißig", // 35: never announced
        "13.01.1961 Frau Fünfundsechzig", // 65: announced
        "18.12.2005 Herr Vier Tage",      // 20 four days ahead: announced
        "17.12.2005 Herr Drei Tage",      // three days ahead on a Sunday: nothing at all
        "12.02.1966 Herr Zu Spät",        // 60 days is the last: 12.02.2026 is day 60
        "13.02.1966 Herr Zu Spät",        // day 61: not announced
        "20.12.0000 Herr Ohne Jahr",      // unknown year: never announced
        "14.12.1980 Herr Max Mustermann", // today
    };
    const QStringList lines = BuildBirthdayReminders(records, kSunday, 3).ToStringList();
    EXPECT_EQ(lines, QStringList({
                         "Heute, am 14.12.2025, hat Herr Max Mustermann seinen 45. Geburtstag !",
                         "\r\r",
                         "Vorwarnung auf runde Geburtstage!\r\r",
                         "Am 18.12.2025 hat Herr Vier Tage seinen 20. Geburtstag !",
                         "Am 13.01.2026 hat Frau Fünfundsechzig ihren 65. Geburtstag !",
                         "Am 02.02.2026 hat Herr Max Mustermann seinen 60. Geburtstag !",
                         "Am 12.02.2026 hat Herr Zu Spät seinen 60. Geburtstag !",
                     }));
    EXPECT_FALSE(BuildBirthdayReminders(records, kMonday, 3)
                     .ToStringList()
                     .contains("Vorwarnung auf runde Geburtstage!\r\r"))
        << "no pre-warning on other days";
}

TEST(BirthdayRules, PrewarningsWithoutDaySentencesStartWithTheHeading) {
    const QStringList lines =
        BuildBirthdayReminders({"01.02.1976 Frau F"}, kSunday, 1).ToStringList();
    EXPECT_EQ(lines, QStringList({"Vorwarnung auf runde Geburtstage!\r\r",
                                  "Am 01.02.2026 hat Frau F ihren 50. Geburtstag !"}));
}

TEST(BirthdayRules, LeapDayPrewarningAcrossTheYearEnd) {
    // 31 December 2027: 29 February 2028 is day 60 and exists, so no 1 March note.
    const QStringList lines =
        BuildBirthdayReminders({"29.02.1968 Herr Schalttag"}, QDate(2027, 12, 31), 1)
            .ToStringList();
    EXPECT_EQ(lines, QStringList({"Vorwarnung auf runde Geburtstage!\r\r",
                                  "Am 29.02.2028 hat Herr Schalttag seinen 60. Geburtstag !"}));
}

TEST(BirthdayRules, CompareReminderDatesCountsWholeDays) {
    EXPECT_EQ(CompareReminderDates("Heute, am 14.12.2025, hat X", "Am 02.02.2026 hat Y"), -50);
    EXPECT_EQ(
        CompareReminderDates("Übermorgen, am 01.01.2026, hat X", "Gestern, am 29.12.2025, hatte Y"),
        3);
    EXPECT_EQ(CompareReminderDates("Am 02.02.2026 hat Y", "Am 02.02.2026 hat Z"), 0);
}

// A long list is read through the reminder's days: on a pre-warning day a birthday 4 to 60
// days ahead is kept only at a round age, and the kept lines give the reminder of them all.
TEST(BirthdayRules, ReminderDaysKeepOnlyRoundBirthdaysAhead) {
    const QStringList records = {"20.12.1975 Herr Rund",    "20.12.1976 Herr Unrund",
                                 "20.12.0000 Herr Ohne",    "14.12.1976 Herr Heute",
                                 "01.02.1966 Frau Sechzig", "29.02.1976 Herr Schalttag"};
    for (const QDate &today : {kSunday, QDate(2026, 1, 15)}) {
        const BirthdayDays days = BirthdayReminderDays(today, 1);
        QStringList kept;
        for (const QString &record : records)
            if (days.MayRemind(record))
                kept << record;
        EXPECT_EQ(BuildBirthdayReminders(kept, today, 1).ToStringList(),
                  BuildBirthdayReminders(records, today, 1).ToStringList())
            << today.toString().toStdString();
        if (today == kSunday)
            EXPECT_EQ(kept, QStringList({"20.12.1975 Herr Rund", "14.12.1976 Herr Heute",
                                         "01.02.1966 Frau Sechzig"}));
        else // 1 March 2026 holds the 50th of a leap-day child
            EXPECT_EQ(kept, QStringList({"01.02.1966 Frau Sechzig", "29.02.1976 Herr Schalttag"}));
    }
    EXPECT_FALSE(
        BirthdayReminderDays(kSunday, 0).MayRemind(QStringLiteral("20.12.1975 Herr Rund")));
}
