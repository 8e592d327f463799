// SPDX-License-Identifier: GPL-3.0-or-later
// Appointment record lines of calendar events: zones, window, weekly and yearly moves,
// durations and the line's parts.
#include "icalvcard/CalendarEvents.h"
#include "icalvcard/CalendarRecurrence.h"
#include "ics_test_support.h"
#include "sources/IcsReader.h"

#include <gtest/gtest.h>

namespace wfw {
namespace {

using test::kBerlin;
using test::OneEvent;

// One event and the day on which it is read. The name also becomes part of the test's name, so it
// must be unique within its table and hold only letters, digits and underscores.
struct Case {
    const char *name;
    QDate today;
    QStringList properties;
    QString expected; // empty: the event is not taken
};

// GoogleTest finds this function through the namespace of Case, so it must stay in the same one.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const Case &c, std::ostream *os) {
    *os << c.name;
}

// Shared by the four tables below; each is instantiated under its own prefix and runs through the
// same test body.
class IcsAppointmentCase : public testing::TestWithParam<Case> {};

TEST_P(IcsAppointmentCase, GivesItsRecordLine) {
    const Case &c = GetParam();
    // The local zone is passed in, so the expected times do not depend on the time zone of the
    // computer running the test.
    const QStringList records = IcsAppointmentRecords(OneEvent(c.properties), c.today, kBerlin);
    // An event that is not taken must give no record at all. A list holding one empty string is
    // not equal to an empty list, so the two cases need separate checks.
    if (c.expected.isEmpty())
        EXPECT_EQ(records, QStringList());
    else
        EXPECT_EQ(records, QStringList{c.expected});
}

// Must stay above the tables: globals of one source file are initialised in the order of their
// definition, and the tables copy this date.
const QDate k14Dec2025(2025, 12, 14); // a Sunday: the window runs from 13 to 17 December

// Decodes each line as UTF-8, which the cases with umlauts in the summary or location rely on.
QStringList P(std::initializer_list<const char *> lines) {
    QStringList result;
    for (const char *line : lines)
        result << QString::fromUtf8(line);
    return result;
}

// Start times in other zones become local (Berlin) time; the date-only form shows no time.
const Case kZoneCases[] = {
    {"UtcInWinter", QDate(2015, 11, 26), P({"SUMMARY:A", "DTSTART:20151127T100000Z"}),
     "27.11.0000 11:00:00 A"},
    {"UtcInSummer", QDate(2015, 6, 26), P({"SUMMARY:A", "DTSTART:20150627T100000Z"}),
     "27.06.0000 12:00:00 A"},
    {"BerlinZone", QDate(2015, 11, 26),
     P({"SUMMARY:A", "DTSTART;TZID=Europe/Berlin:20151127T100000"}), "27.11.0000 10:00:00 A"},
    {"NewYorkZone", QDate(2015, 11, 26),
     P({"SUMMARY:A", "DTSTART;TZID=America/New_York:20151127T100000"}), "27.11.0000 16:00:00 A"},
    {"WindowsZoneName", k14Dec2025,
     P({"SUMMARY:A", "DTSTART;TZID=\"Pacific Standard Time\":20251215T080000"}),
     "15.12.0000 17:00:00 A"},
    {"UnknownZoneIsLocal", k14Dec2025,
     P({"SUMMARY:A", "DTSTART;TZID=Mars/Olympus:20251215T080000"}), "15.12.0000 08:00:00 A"},
    {"QuotedZoneNameWithColon", k14Dec2025,
     P({"SUMMARY:A", "DTSTART;TZID=\"(UTC-05:00) Eastern Time\":20251215T080000"}),
     "15.12.0000 08:00:00 A"},
    {"FloatingIsLocal", k14Dec2025, P({"SUMMARY:A", "DTSTART:20251215T080000"}),
     "15.12.0000 08:00:00 A"},
    {"SecondsDropped", k14Dec2025, P({"SUMMARY:A", "DTSTART:20251215T080059"}),
     "15.12.0000 08:00:00 A"},
    {"DateOnlyMarked", k14Dec2025, P({"SUMMARY:A", "DTSTART;VALUE=DATE:20251217"}), "17.12.0000 A"},
    {"EightDigits", k14Dec2025, P({"SUMMARY:A", "DTSTART:20251217"}), "17.12.0000 A"},
    {"UtcShiftedIntoYesterday", k14Dec2025, P({"SUMMARY:A", "DTSTART:20251212T233000Z"}),
     "13.12.0000 00:30:00 A"},
    {"UtcShiftedBeyondWindow", k14Dec2025, P({"SUMMARY:A", "DTSTART:20251216T233000Z"}), ""},
};
// 10:00 UTC becomes 11:00 in November but 12:00 in June. 08:00 Pacific time is 16:00 UTC and so
// 17:00 in Berlin. The colon inside the quoted zone name must not end the property's parameters,
// and that name, like Mars/Olympus, leaves the time as local. The window is applied after the
// conversion: 12 December 23:30 UTC is 00:30 on the 13th and counts, while 16 December 23:30 UTC
// is 00:30 on the 17th, half an hour too late.
INSTANTIATE_TEST_SUITE_P(Zones, IcsAppointmentCase, testing::ValuesIn(kZoneCases),
                         [](const auto &info) { return std::string(info.param.name); });

// From yesterday 00:00 to the third day ahead at 00:00, both included.
const Case kWindowCases[] = {
    {"YesterdayMidnight", k14Dec2025, P({"SUMMARY:A", "DTSTART:20251213T000000"}), "13.12.0000 A"},
    {"DayBeforeLateEvening", k14Dec2025, P({"SUMMARY:A", "DTSTART:20251212T235900"}), ""},
    {"ThirdDayAheadMidnight", k14Dec2025, P({"SUMMARY:A", "DTSTART:20251217T000000"}),
     "17.12.0000 A"},
    {"ThirdDayAheadMorning", k14Dec2025, P({"SUMMARY:A", "DTSTART:20251217T100000"}), ""},
    {"ThirdDayAheadBerlinMidnightInUtc", k14Dec2025, P({"SUMMARY:A", "DTSTART:20251216T230000Z"}),
     "17.12.0000 A"},
    {"LastYearSameDay", k14Dec2025, P({"SUMMARY:A", "DTSTART:20241215T100000"}), ""},
};
// A start at exactly midnight shows no time, just like a date without one. The record's year is
// always 0000 in these tables, yet for a single event the real year decides: 15 December 2024 is
// not taken although its day and month fit.
INSTANTIATE_TEST_SUITE_P(Window, IcsAppointmentCase, testing::ValuesIn(kWindowCases),
                         [](const auto &info) { return std::string(info.param.name); });

// 2 September 2025 is a Tuesday, and 15 weeks later it is 16 December, inside the window. The
// series begun on Friday 5 September falls on 12 and 19 December and misses it. An UNTIL with only
// a date covers that whole day, so 18:30 on the 16th still counts. With a time the limit itself is
// included: 17:30 UTC is exactly 18:30 in Berlin. An UNTIL of 10 December lies before the 16th and
// leaves nothing to show.
const Case kRecurrenceCases[] = {
    {"WeeklyFromMonthsAgo", k14Dec2025,
     P({"SUMMARY:A", "DTSTART:20250902T183000", "RRULE:FREQ=WEEKLY"}), "16.12.0000 18:30:00 A"},
    {"WeeklyOnAFridayMissesTheWindow", k14Dec2025,
     P({"SUMMARY:A", "DTSTART:20250905T183000", "RRULE:FREQ=WEEKLY"}), ""},
    {"WeeklyBeginningAfterTheWindow", k14Dec2025,
     P({"SUMMARY:A", "DTSTART:20251223T183000", "RRULE:FREQ=WEEKLY"}), ""},
    {"WeeklyUntilTheOccurrenceDay", k14Dec2025,
     P({"SUMMARY:A", "DTSTART:20250902T183000", "RRULE:FREQ=WEEKLY;UNTIL=20251216"}),
     "16.12.0000 18:30:00 A"},
    {"WeeklyUntilInUtcOnTheOccurrenceDay", k14Dec2025,
     P({"SUMMARY:A", "DTSTART:20250902T183000", "RRULE:FREQ=WEEKLY;UNTIL=20251216T173000Z"}),
     "16.12.0000 18:30:00 A"},
    {"WeeklyOccurrenceAfterUntilIsNotShown", k14Dec2025,
     P({"SUMMARY:A", "DTSTART:20250902T183000", "RRULE:FREQ=WEEKLY;UNTIL=20251210T000000Z"}), ""},
    {"WeeklyUntilLongAgo", k14Dec2025,
     P({"SUMMARY:A", "DTSTART:20250902T183000", "RRULE:FREQ=WEEKLY;UNTIL=20251001;COUNT=3"}), ""},
    {"WeeklyKeepsWallTimeOverDaylightSaving", k14Dec2025,
     P({"SUMMARY:A", "DTSTART;TZID=Europe/Berlin:20250701T090000", "RRULE:FREQ=WEEKLY"}),
     "16.12.0000 09:00:00 A"},
    {"YearlyFromAnEarlierYearShowsNoTime", k14Dec2025,
     P({"SUMMARY:A", "DTSTART:19901216T100000", "RRULE:FREQ=YEARLY;INTERVAL=5"}), "16.12.0000 A"},
    {"YearlyInAYearItsIntervalSkips", k14Dec2025,
     P({"SUMMARY:A", "DTSTART:19911216T100000", "RRULE:FREQ=YEARLY;INTERVAL=5"}), ""},
    {"YearlyAtTenOnTheThirdDayAheadCountsByItsDay", k14Dec2025,
     P({"SUMMARY:A", "DTSTART:19901217T100000", "RRULE:FREQ=YEARLY"}), "17.12.0000 A"},
    {"YearlyInItsFirstYearKeepsItsTime", k14Dec2025,
     P({"SUMMARY:A", "DTSTART:20251216T100000", "DTEND:20251216T110000", "RRULE:FREQ=YEARLY"}),
     "16.12.0000 10:00:00 A"},
    {"YearlyBackOverTheYearEnd", QDate(2026, 1, 1),
     P({"SUMMARY:A", "DTSTART;VALUE=DATE:20001231", "RRULE:FREQ=YEARLY"}), "31.12.0000 A"},
    {"YearlyOnIntoTheNewYear", QDate(2025, 12, 30),
     P({"SUMMARY:A", "DTSTART;VALUE=DATE:20000102", "RRULE:FREQ=YEARLY"}), "02.01.0000 A"},
    {"YearlyEndedByUntil", k14Dec2025,
     P({"SUMMARY:A", "DTSTART:20101216", "RRULE:FREQ=YEARLY;UNTIL=20201231"}), ""},
    {"YearlyOn29FebruaryInALeapYear", QDate(2028, 2, 28),
     P({"SUMMARY:A", "DTSTART;VALUE=DATE:20000229", "RRULE:FREQ=YEARLY"}), "29.02.0000 A"},
    {"YearlyOn29FebruaryInACommonYear", QDate(2027, 2, 28),
     P({"SUMMARY:A", "DTSTART;VALUE=DATE:20000229", "RRULE:FREQ=YEARLY"}), ""},
    {"MonthlyOnItsDayOfTheMonth", k14Dec2025,
     P({"SUMMARY:A", "DTSTART:20251115T100000", "RRULE:FREQ=MONTHLY"}), "15.12.0000 10:00:00 A"},
    {"DailyFromMonthsAgo", k14Dec2025,
     P({"SUMMARY:A", "DTSTART:20250315T073000", "RRULE:FREQ=DAILY"}), "13.12.0000 07:30:00 A"},
    {"DailyAtTenOnTheThirdDayAheadIsTooLate", QDate(2025, 12, 10),
     P({"SUMMARY:A", "DTSTART:20251213T100000", "RRULE:FREQ=DAILY"}), ""},
    {"DailyStartingInTheWindow", k14Dec2025,
     P({"SUMMARY:A", "DTSTART:20251215T100000", "DTEND:20251215T110000", "RRULE:FREQ=DAILY"}),
     "15.12.0000 10:00:00 A"},
    {"WeeklyWithEndHasNoDuration", k14Dec2025,
     P({"SUMMARY:A", "DTSTART:20250902T183000", "DTEND:20250902T200000", "RRULE:FREQ=WEEKLY"}),
     "16.12.0000 18:30:00 A"},
};
// With INTERVAL=5 a series from 1990 reaches 2025 after 35 years, while one from 1991 would need
// 34 and skips it. A yearly event from an earlier year is matched by its day alone: 10:00 on the
// 17th counts there but is too late for a daily one. Its year is chosen near today, so on 1
// January 2026 the 31 December meant is that of 2025. 29 February gives nothing in a common year
// instead of moving to a neighbouring day. A daily series yields only its first occurrence in the
// window, and repeating events show no duration even with a DTEND.
INSTANTIATE_TEST_SUITE_P(Recurrence, IcsAppointmentCase, testing::ValuesIn(kRecurrenceCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Durations as the time of day of end minus start; the line's text parts.
const Case kLineCases[] = {
    {"NinetyMinutes", k14Dec2025,
     P({"SUMMARY:A", "DTSTART:20251215T100000", "DTEND:20251215T113000"}),
     "15.12.0000 10:00:00 A, Dauer: 01:30 min"},
    {"TwentyFiveHoursDropTheDay", k14Dec2025,
     P({"SUMMARY:A", "DTSTART:20251215T100000", "DTEND:20251216T110000"}),
     "15.12.0000 10:00:00 A, Dauer: 01:00 min"},
    {"EndInAnotherZone", k14Dec2025,
     P({"SUMMARY:A", "DTSTART;TZID=Europe/Berlin:20251215T160000",
        "DTEND;TZID=America/New_York:20251215T110000"}),
     "15.12.0000 16:00:00 A, Dauer: 01:00 min"},
    {"OverTheDaylightSavingChange", QDate(2025, 10, 25),
     P({"SUMMARY:A", "DTSTART:20251026T010000", "DTEND:20251026T040000"}),
     "26.10.0000 01:00:00 A, Dauer: 04:00 min"},
    {"EndEqualToStart", k14Dec2025,
     P({"SUMMARY:A", "DTSTART:20251215T100000", "DTEND:20251215T100000"}), "15.12.0000 10:00:00 A"},
    {"EndBeforeStart", k14Dec2025,
     P({"SUMMARY:A", "DTSTART:20251215T100000", "DTEND:20251215T090000"}), "15.12.0000 10:00:00 A"},
    {"DateOnlyEnd", k14Dec2025,
     P({"SUMMARY:A", "DTSTART;VALUE=DATE:20251215", "DTEND;VALUE=DATE:20251216"}), "15.12.0000 A"},
    {"MissingEnd", k14Dec2025, P({"SUMMARY:A", "DTSTART:20251215T100000"}),
     "15.12.0000 10:00:00 A"},
    {"InvalidEndOnlyLosesTheDuration", k14Dec2025,
     P({"SUMMARY:A", "DTSTART:20251215T100000", "DTEND:20251315T110000"}), "15.12.0000 10:00:00 A"},
    {"LocationAndDuration", k14Dec2025,
     P({"SUMMARY:Zahnarzt", "LOCATION:Praxis Dr. Weh", "DTSTART:20251215T100000",
        "DTEND:20251215T104500"}),
     "15.12.0000 10:00:00 Zahnarzt, Praxis Dr. Weh, Dauer: 00:45 min"},
    {"LocationWithoutSummary", k14Dec2025, P({"LOCATION:Sporthalle", "DTSTART:20251215T100000"}),
     "15.12.0000 10:00:00, Sporthalle"},
    {"NoSummaryNoTime", k14Dec2025, P({"DTSTART:20251215"}), "15.12.0000 "},
    {"ValueAfterTheLastColon", k14Dec2025, P({"SUMMARY:Treffen: Projekt", "DTSTART:20251215"}),
     "15.12.0000 Projekt"},
    {"EscapesAreUndone", k14Dec2025,
     P({"SUMMARY:Kaffee\\, Kuchen\\; Tee\\nund \\\\o/ \\x", "LOCATION:Krone\\, Markt",
        "DTSTART:20251215"}),
     "15.12.0000 Kaffee, Kuchen; Tee und \\o/ \\x, Krone, Markt"},
    {"ValueTrimmed", k14Dec2025, P({"SUMMARY: Chor \t", "LOCATION:  Aula ", "DTSTART:20251215"}),
     "15.12.0000 Chor, Aula"},
    {"Utf8Text", k14Dec2025,
     P({"SUMMARY:Übergabe Schlüssel", "LOCATION:Bürgerbüro", "DTSTART:20251215"}),
     "15.12.0000 Übergabe Schlüssel, Bürgerbüro"},
    {"AlarmSummaryIsNotTheEvents", k14Dec2025,
     P({"SUMMARY:Zahnarzt", "DTSTART:20251215T100000", "BEGIN:VALARM", "SUMMARY:Erinnerung",
        "END:VALARM"}),
     "15.12.0000 10:00:00 Zahnarzt"},
    {"BirthdayEventIsNoAppointment", k14Dec2025,
     P({"SUMMARY:Geburtstag von Max Mustermann", "DTSTART;VALUE=DATE:19701215"}), ""},
    {"AnyBirthdayWordIsNoAppointment", k14Dec2025,
     P({"SUMMARY:Kindergeburtstag Geburtstagsfeier", "DTSTART:20251215T150000"}), ""},
    {"PropertyNamesInAnyCase", k14Dec2025, P({"summary:A", "dtStart:20251215"}), "15.12.0000 A"},
};
// Durations are real elapsed time less whole days: 25 hours show as 01:00, and 01:00 to 04:00 on
// 26 October 2025 is four hours because the clocks go back in between. 11:00 in New York is 17:00
// in Berlin, one hour after the 16:00 start. An end that is invalid, equal to the start or before
// it costs only the duration, not the record. Of the escapes, \n becomes a space and an unknown
// one such as \x stays as written. A summary containing "Geburtstag" gives no appointment.
INSTANTIATE_TEST_SUITE_P(Line, IcsAppointmentCase, testing::ValuesIn(kLineCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Repeating events the reading's budget leaves unsearched are counted and kept by summary
// for the reminder's note; the other events are read.
TEST(IcsAppointments, RepeatingEventsBeyondTheBudgetAreCountedAndKept) {
    // The order matters, because the budget is spent in file order: Chor comes first and is the
    // one repeating event still searched.
    const QStringList calendar = test::Events(
        {P({"SUMMARY:Chor", "DTSTART;TZID=Europe/Berlin:20251202T190000", "RRULE:FREQ=WEEKLY"}),
         P({"SUMMARY:Sport", "DTSTART;TZID=Europe/Berlin:20251201T180000", "RRULE:FREQ=WEEKLY"}),
         P({"SUMMARY:Skat", "DTSTART;TZID=Europe/Berlin:20251203T200000", "RRULE:FREQ=WEEKLY"}),
         P({"SUMMARY:Zahnarzt", "DTSTART;TZID=Europe/Berlin:20251215T100000"})});
    RecurrenceBudget tight(1); // spent by the first search
    const IcsRecords records =
        IcsReminderRecords(calendar.join(QStringLiteral("\r\n")).toUtf8(), k14Dec2025, kBerlin,
                           false, true, nullptr, &tight);
    // Records keep the order of the file, not of their dates, so the 16th stands before the 15th.
    // Zahnarzt does not repeat, needs no search and is read although the budget is gone.
    EXPECT_EQ(records.appointments, QStringList({QStringLiteral("16.12.0000 19:00:00 Chor"),
                                                 QStringLiteral("15.12.0000 10:00:00 Zahnarzt")}));
    // Sport and Skat. Skat's next occurrence, 17 December at 20:00, lies after the window, but it
    // is counted all the same, since without a search this is not known.
    EXPECT_EQ(records.skippedRepetitions, 2);
    // An ASSERT, since the two lines below index into the list.
    ASSERT_EQ(records.leftOut.size(), 2u);
    EXPECT_EQ(records.leftOut[0].summary, QStringLiteral("Sport"));
    EXPECT_EQ(records.leftOut[1].summary, QStringLiteral("Skat"));
}

// The note said only how many events were skipped, so a missing birthday could not be
// told from a hostile rule: it names the first few by summary, then counts the rest.
TEST(IcsAppointments, SkippedRepetitionsNoteNamesTheFirstFew) {
    // Ten characters over what the note shows of a title: the expected text keeps the first 60 and
    // adds an ellipsis.
    const QString tooLong(70, QLatin1Char('x'));
    const struct {
        // Given apart from the summaries, since it can be larger than their number: with 20000
        // skipped and three named, the note counts 19997 more. With 4 skipped one is left over,
        // which takes the singular "weiterer".
        int skipped;
        // An empty summary is named as an appointment without a title, not passed over, so the
        // named ones and the rest still add up to the count.
        QStringList summaries;
        // With nothing skipped there is no note, only an empty string. One event needs singular
        // wording throughout, "wurde" and "seine" in place of "wurden" and "ihre".
        QString expected;
    } cases[] = {
        {0, {}, QString()},
        {1,
         {"Chor"},
         "In \u201Ek.ics\u201C wurde 1 wiederkehrender Termin übersprungen: \u201EChor\u201C; "
         "seine Wiederholungen zu berechnen dauerte zu lange."},
        {2,
         {"Chor", "Sport"},
         "In \u201Ek.ics\u201C wurden 2 wiederkehrende Termine übersprungen: \u201EChor\u201C und "
         "\u201ESport\u201C; ihre Wiederholungen zu berechnen dauerte zu lange."},
        {3,
         {"Chor", "", "Skat"},
         "In \u201Ek.ics\u201C wurden 3 wiederkehrende Termine übersprungen: \u201EChor\u201C, ein "
         "Termin ohne Titel und \u201ESkat\u201C; ihre Wiederholungen zu berechnen dauerte zu "
         "lange."},
        {4,
         {"Chor", "Sport", "Skat", "Kegeln"},
         "In \u201Ek.ics\u201C wurden 4 wiederkehrende Termine übersprungen: \u201EChor\u201C, "
         "\u201ESport\u201C, \u201ESkat\u201C und 1 weiterer; ihre Wiederholungen zu berechnen "
         "dauerte zu lange."},
        {20000,
         {tooLong, "Sport", "Skat", "Kegeln"},
         "In \u201Ek.ics\u201C wurden 20000 wiederkehrende Termine übersprungen: \u201E" +
             tooLong.left(60) +
             "…\u201C, \u201ESport\u201C, \u201ESkat\u201C und 19997 weitere; ihre Wiederholungen "
             "zu berechnen dauerte zu lange."},
        // Without their summaries only the count.
        {2,
         {},
         "In \u201Ek.ics\u201C wurden 2 wiederkehrende Termine übersprungen: ihre Wiederholungen "
         "zu berechnen dauerte zu lange."},
    };
    // EXPECT_EQ lets the loop go on after a failure, so one run reports every wording that
    // differs.
    for (const auto &c : cases)
        EXPECT_EQ(SkippedRepetitionsNote(QStringLiteral("k.ics"), c.skipped, c.summaries),
                  c.expected);
}

} // namespace
} // namespace wfw
