// SPDX-License-Identifier: GPL-3.0-or-later
// Repeating events: the first occurrence in a span for every kind of rule, and the bounds
// that keep any rule, however hostile, from holding the reading up.
#include "icalvcard/CalendarEvents.h"
#include "icalvcard/CalendarRecurrence.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace wfw;

namespace {

const QTimeZone kBerlin("Europe/Berlin");

QDateTime At(const char *text) {
    QDateTime time = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
    time.setTimeSpec(Qt::UTC);
    return time;
}

QByteArray Calendar(const QByteArray &events) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + events +
           "END:VCALENDAR\r\n";
}

QByteArray Event(std::initializer_list<const char *> properties) {
    QByteArray event = "BEGIN:VEVENT\r\n";
    for (const char *property : properties)
        event += QByteArray(property) + "\r\n";
    return event + "END:VEVENT\r\n";
}

struct Case {
    const char *name;
    std::vector<const char *> properties;
    const char *from;     // the span runs from here for a year
    const char *expected; // the first occurrence; empty: none
};

void PrintTo(const Case &c, std::ostream *os) {
    *os << c.name;
}

class FirstOccurrence : public testing::TestWithParam<Case> {};

TEST_P(FirstOccurrence, IsTheRulesFirstInTheSpan) {
    const Case &c = GetParam();
    QByteArray event = "BEGIN:VEVENT\r\nUID:x\r\nSUMMARY:A\r\n";
    for (const char *property : c.properties)
        event += QByteArray(property) + "\r\n";
    event += "END:VEVENT\r\n";
    const QDateTime from = At(c.from);
    const std::vector<CalendarEvent> events =
        ReadCalendarEvents(Calendar(event), kBerlin, CalendarSpan{from, from.addYears(1)});
    ASSERT_EQ(events.size(), 1u);
    const std::optional<QDateTime> &found = events[0].occurrence;
    EXPECT_EQ(found ? found->toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : QString(),
              QString::fromLatin1(c.expected));
}

const char *const kSat13Dec = "2025-12-13T00:00:00";

const Case kDailyAndWeekly[] = {
    {"DailyEveryThirdDay",
     {"DTSTART:20251201T080000", "RRULE:FREQ=DAILY;INTERVAL=3"},
     kSat13Dec,
     "2025-12-13T08:00:00"},
    {"DailyOnWorkdays",
     {"DTSTART:20251201T080000", "RRULE:FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR"},
     kSat13Dec,
     "2025-12-15T08:00:00"},
    {"DailyInFebruaryOnly",
     {"DTSTART:20251201T080000", "RRULE:FREQ=DAILY;BYMONTH=2"},
     kSat13Dec,
     "2026-02-01T08:00:00"},
    {"DailyOnTheLastDayOfTheMonth",
     {"DTSTART:20250101T080000", "RRULE:FREQ=DAILY;BYMONTHDAY=-1"},
     kSat13Dec,
     "2025-12-31T08:00:00"},
    {"DailyPositionedWeekdayIsNoRule",
     {"DTSTART:20251201T080000", "RRULE:FREQ=DAILY;BYDAY=1MO"},
     kSat13Dec,
     ""},
    {"DailyCountEndingInTheSpan",
     {"DTSTART:20251201T080000", "RRULE:FREQ=DAILY;COUNT=13"},
     kSat13Dec,
     "2025-12-13T08:00:00"},
    {"DailyCountEndedTheDayBefore",
     {"DTSTART:20251201T080000", "RRULE:FREQ=DAILY;COUNT=12"},
     kSat13Dec,
     ""},
    {"DailyUntilAsDateTakesItsWholeDay",
     {"DTSTART:20251201T183000", "RRULE:FREQ=DAILY;UNTIL=20251213"},
     kSat13Dec,
     "2025-12-13T18:30:00"},
    {"WeeklyFortnightly",
     {"DTSTART:20250902T183000", "RRULE:FREQ=WEEKLY;INTERVAL=2"},
     kSat13Dec,
     "2025-12-23T18:30:00"},
    {"WeeklyOnTwoDaysWithCount",
     {"DTSTART:20251201T190000", "RRULE:FREQ=WEEKLY;BYDAY=MO,TH;COUNT=5"},
     kSat13Dec,
     "2025-12-15T19:00:00"},
    // RFC 5545's example: the first day of the week decides which weeks are every other.
    {"WeeklyStartingSunday",
     {"DTSTART:19970805T090000", "RRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=4;BYDAY=TU,SU;WKST=SU"},
     "1997-08-11T00:00:00",
     "1997-08-17T09:00:00"},
    {"WeeklyStartingMonday",
     {"DTSTART:19970805T090000", "RRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=4;BYDAY=TU,SU;WKST=MO"},
     "1997-08-11T00:00:00",
     "1997-08-19T09:00:00"},
    {"WeeklyOccurrenceLeftOut",
     {"DTSTART;TZID=Europe/Berlin:20251201T100000", "RRULE:FREQ=WEEKLY",
      "EXDATE;TZID=Europe/Berlin:20251215T100000"},
     kSat13Dec,
     "2025-12-22T10:00:00"},
    {"WeeklyDayLeftOutByADate",
     {"DTSTART:20251201T100000", "RRULE:FREQ=WEEKLY", "EXDATE;VALUE=DATE:20251215"},
     kSat13Dec,
     "2025-12-22T10:00:00"},
    {"WeeklyUtcUntilOnTheDay",
     {"DTSTART;TZID=Europe/Berlin:20250902T183000", "RRULE:FREQ=WEEKLY;UNTIL=20251216T173000Z"},
     kSat13Dec,
     "2025-12-16T18:30:00"},
    {"WeeklyUtcUntilAMinuteEarly",
     {"DTSTART;TZID=Europe/Berlin:20250902T183000", "RRULE:FREQ=WEEKLY;UNTIL=20251216T172900Z"},
     kSat13Dec,
     ""},
    {"WeeklyKeepsItsWallTimeOverSummerTime",
     {"DTSTART;TZID=America/New_York:20250701T090000", "RRULE:FREQ=WEEKLY"},
     kSat13Dec,
     "2025-12-16T15:00:00"},
    {"StartOutOfStepWithItsRuleStillCounts",
     {"DTSTART:20251217T100000", "RRULE:FREQ=WEEKLY;BYDAY=MO"},
     kSat13Dec,
     "2025-12-17T10:00:00"},
};
INSTANTIATE_TEST_SUITE_P(DailyAndWeekly, FirstOccurrence, testing::ValuesIn(kDailyAndWeekly),
                         [](const auto &info) { return std::string(info.param.name); });

const Case kMonthlyAndYearly[] = {
    {"MonthlySecondTuesday",
     {"DTSTART:20250114T190000", "RRULE:FREQ=MONTHLY;BYDAY=2TU"},
     kSat13Dec,
     "2026-01-13T19:00:00"},
    {"MonthlyLastFriday",
     {"DTSTART:20250131T190000", "RRULE:FREQ=MONTHLY;BYDAY=-1FR"},
     kSat13Dec,
     "2025-12-26T19:00:00"},
    {"MonthlyOnThe31stSkipsShortMonths",
     {"DTSTART;VALUE=DATE:20250131", "RRULE:FREQ=MONTHLY"},
     "2026-02-01T00:00:00",
     "2026-03-31T00:00:00"},
    {"MonthlyEveryThirdMonth",
     {"DTSTART;VALUE=DATE:20250115", "RRULE:FREQ=MONTHLY;INTERVAL=3"},
     kSat13Dec,
     "2026-01-15T00:00:00"},
    {"MonthlyInMarchAndSeptember",
     {"DTSTART;VALUE=DATE:20250301", "RRULE:FREQ=MONTHLY;BYMONTH=3,9"},
     kSat13Dec,
     "2026-03-01T00:00:00"},
    {"MonthlyFridayThe13th",
     {"DTSTART:20250613T200000", "RRULE:FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13"},
     kSat13Dec,
     "2026-02-13T20:00:00"},
    {"MonthlyLastWorkdayBySetPosition",
     {"DTSTART:20250131T170000", "RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1"},
     kSat13Dec,
     "2025-12-31T17:00:00"},
    {"YearlySecondSundayInMay",
     {"DTSTART:20200510T100000", "RRULE:FREQ=YEARLY;BYMONTH=5;BYDAY=2SU"},
     kSat13Dec,
     "2026-05-10T10:00:00"},
    {"YearlyLastSundayOfMarchOverTheChange",
     {"DTSTART;TZID=Europe/Berlin:20200329T020000", "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU"},
     kSat13Dec,
     "2026-03-29T03:00:00"},
    {"YearlyOn29FebruaryInLeapYearsOnly",
     {"DTSTART;VALUE=DATE:20000229", "RRULE:FREQ=YEARLY"},
     "2027-03-01T00:00:00",
     "2028-02-29T00:00:00"},
    {"YearlyEveryFourthYear",
     {"DTSTART;VALUE=DATE:20131220", "RRULE:FREQ=YEARLY;INTERVAL=4"},
     kSat13Dec,
     "2025-12-20T00:00:00"},
    {"YearlyCountUsedUp",
     {"DTSTART;VALUE=DATE:20101220", "RRULE:FREQ=YEARLY;COUNT=15"},
     kSat13Dec,
     ""},
    {"YearlyCountLastOne",
     {"DTSTART;VALUE=DATE:20101220", "RRULE:FREQ=YEARLY;COUNT=16"},
     kSat13Dec,
     "2025-12-20T00:00:00"},
    {"YearlyInWeekTwenty",
     {"DTSTART;VALUE=DATE:20200511", "RRULE:FREQ=YEARLY;BYWEEKNO=20"},
     kSat13Dec,
     "2026-05-11T00:00:00"},
    {"ExtraDateBeforeTheRulesNext",
     {"DTSTART:20251201T100000", "RRULE:FREQ=WEEKLY", "RDATE:20251213T150000"},
     kSat13Dec,
     "2025-12-13T15:00:00"},
    {"ExtraPeriodByItsStart",
     {"DTSTART:20250101T100000", "RDATE;VALUE=PERIOD:20251214T090000Z/PT1H"},
     kSat13Dec,
     "2025-12-14T10:00:00"},
    {"RuleLibicalRefusesLeavesTheStart",
     {"DTSTART:20251215T100000", "RRULE:FREQ=WEEKLY;UNTIL=2025"},
     kSat13Dec,
     "2025-12-15T10:00:00"},
};
INSTANTIATE_TEST_SUITE_P(MonthlyAndYearly, FirstOccurrence, testing::ValuesIn(kMonthlyAndYearly),
                         [](const auto &info) { return std::string(info.param.name); });

// Rules below a day are worked out without libical's iterator.
const Case kBelowADay[] = {
    {"HourlyEveryFifthHour",
     {"DTSTART:20251201T000000", "RRULE:FREQ=HOURLY;INTERVAL=5"},
     kSat13Dec,
     "2025-12-13T02:00:00"},
    {"HourlyAtTwoMinutes",
     {"DTSTART:20251201T103000", "RRULE:FREQ=HOURLY;BYMINUTE=15,45"},
     kSat13Dec,
     "2025-12-13T00:15:00"},
    {"HourlyLastOfItsMinutes",
     {"DTSTART:20251201T100000", "RRULE:FREQ=HOURLY;BYMINUTE=0,20,40;BYSETPOS=-1"},
     kSat13Dec,
     "2025-12-13T00:40:00"},
    {"MinutelyInTwoHours",
     {"DTSTART:20251201T000000", "RRULE:FREQ=MINUTELY;INTERVAL=30;BYHOUR=9,10"},
     kSat13Dec,
     "2025-12-13T09:00:00"},
    {"MinutelyOnMondaysOnly",
     {"DTSTART:20251201T000000", "RRULE:FREQ=MINUTELY;INTERVAL=90;BYDAY=MO"},
     kSat13Dec,
     "2025-12-15T00:00:00"},
    {"MinutelyCountOverMidnight",
     {"DTSTART:20251212T235800", "RRULE:FREQ=MINUTELY;COUNT=5"},
     kSat13Dec,
     "2025-12-13T00:00:00"},
    {"SecondlyEverySecond",
     {"DTSTART:20251201T100000", "RRULE:FREQ=SECONDLY"},
     kSat13Dec,
     "2025-12-13T00:00:00"},
    {"SecondlyInUtcAndLeftOut",
     {"DTSTART:20251201T100000Z", "RRULE:FREQ=SECONDLY;INTERVAL=3600", "EXDATE:20251212T230000Z"},
     kSat13Dec,
     "2025-12-13T01:00:00"},
};
INSTANTIATE_TEST_SUITE_P(BelowADay, FirstOccurrence, testing::ValuesIn(kBelowADay),
                         [](const auto &info) { return std::string(info.param.name); });

// Hostile rules: each ends within its bounds and gives what is true or nothing, and the
// events after it are read.
const Case kHostile[] = {
    // One call of libical's iterator spins for hours on these.
    {"ImpossibleMinutelyRuleDoesNotHang",
     {"DTSTART:20250101T100000", "RRULE:FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30;COUNT=5"},
     kSat13Dec,
     ""},
    {"ImpossibleSecondlyRuleDoesNotHang",
     {"DTSTART:20250101T100000", "RRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30"},
     kSat13Dec,
     ""},
    // And for a second and more on these.
    {"ImpossibleDailyRuleDoesNotHang",
     {"DTSTART:20250101T100000", "RRULE:FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30"},
     kSat13Dec,
     ""},
    {"ImpossibleMonthlyRuleDoesNotHang",
     {"DTSTART:20250101T100000", "RRULE:FREQ=MONTHLY;BYMONTH=4;BYMONTHDAY=31"},
     kSat13Dec,
     ""},
    {"HugeCountFromYearOneEndsQuickly",
     {"DTSTART:00010101T100000", "RRULE:FREQ=DAILY;COUNT=1000000"},
     kSat13Dec,
     "2025-12-13T10:00:00"},
    {"CountFromYearOneUsedUpEndsQuickly",
     {"DTSTART:00010101T100000", "RRULE:FREQ=DAILY;COUNT=700000"},
     kSat13Dec,
     ""},
    // libical counts days before the Gregorian reform as Julian ones.
    {"WeeklyFromYearOneKeepsItsWeekday",
     {"DTSTART:00010101T100000", "RRULE:FREQ=WEEKLY;INTERVAL=2"},
     kSat13Dec,
     "2025-12-22T10:00:00"},
    {"UntilBeforeStartLeavesTheStart",
     {"DTSTART:20251215T100000", "RRULE:FREQ=DAILY;UNTIL=20200101T000000Z"},
     kSat13Dec,
     "2025-12-15T10:00:00"},
    {"StartInTheYear9999", {"DTSTART:99991231T100000", "RRULE:FREQ=SECONDLY"}, kSat13Dec, ""},
    {"SpanInTheYear9999",
     {"DTSTART:20251215T100000", "RRULE:FREQ=YEARLY"},
     "9999-01-01T00:00:00",
     ""},
};
INSTANTIATE_TEST_SUITE_P(Hostile, FirstOccurrence, testing::ValuesIn(kHostile),
                         [](const auto &info) { return std::string(info.param.name); });

const CalendarSpan kYear{At(kSat13Dec), At(kSat13Dec).addYears(1)};

// 400 events of the kind that took 0.17 s each: all of them and the event after are read.
TEST(RecurrenceBounds, ManyHugeCountsFromYearOneAreAllRead) {
    QByteArray events;
    for (int i = 0; i < 400; ++i)
        events +=
            Event({"SUMMARY:alt", "DTSTART:00010101T100000", "RRULE:FREQ=DAILY;COUNT=1000000"});
    events += Event({"SUMMARY:danach", "DTSTART:20251215T100000"});
    const std::vector<CalendarEvent> read = ReadCalendarEvents(Calendar(events), kBerlin, kYear);
    ASSERT_EQ(read.size(), 401u);
    for (const CalendarEvent &event : read)
        EXPECT_TRUE(event.occurrence.has_value());
    EXPECT_EQ(read.back().subject, QStringLiteral("danach"));
}

// Thousands of hostile rules in one file held the reminder for 41 s, each within its own
// bound: once a reading's budget is spent, repeating events are passed over and marked,
// single events still read. (A budget of one step is spent by the first search.)
TEST(RecurrenceBounds, EventsBeyondTheBudgetAreSkippedAndMarked) {
    const QByteArray calendar =
        Calendar(Event({"SUMMARY:erste", "DTSTART:20251202T100000", "RRULE:FREQ=WEEKLY"}) +
                 Event({"SUMMARY:zweite", "DTSTART:20251201T100000", "RRULE:FREQ=WEEKLY"}) +
                 Event({"SUMMARY:einmal", "DTSTART:20251215T100000"}));
    RecurrenceBudget tight(1);
    const std::vector<CalendarEvent> read = ReadCalendarEvents(calendar, kBerlin, kYear, &tight);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].occurrence, At("2025-12-16T10:00:00"));
    EXPECT_FALSE(read[0].searchSkipped);
    EXPECT_FALSE(read[1].occurrence.has_value());
    EXPECT_TRUE(read[1].searchSkipped);
    EXPECT_EQ(read[2].occurrence, At("2025-12-15T10:00:00"));
    EXPECT_FALSE(read[2].searchSkipped);
    EXPECT_TRUE(tight.Spent());
    EXPECT_EQ(tight.Skipped(), 1);
    // The budget is the reading's: a further file read with it gets no search either.
    const std::vector<CalendarEvent> again = ReadCalendarEvents(
        Calendar(Event({"SUMMARY:dritte", "DTSTART:20251201T100000", "RRULE:FREQ=WEEKLY"})),
        kBerlin, kYear, &tight);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(again[0].searchSkipped);
    // With its own budget the file's second weekly event is found.
    EXPECT_EQ(ReadCalendarEvents(calendar, kBerlin, kYear)[1].occurrence,
              At("2025-12-15T10:00:00"));
}

// A few thousand impossible rules ahead of the real events once used up a budget counted
// in time, and the birthday tomorrow was missing in most runs, depending on the machine's
// load. In steps, each costly search draws on an allowance of its own and, once that is
// gone, ends where an ordinary rule would have decided: every hostile event is left out
// and marked, every real one after them found, and the work stays bounded.
TEST(RecurrenceBounds, HostileRulesNeverStarveTheRealEventsAfterThem) {
    QByteArray events;
    // Counts that bind from far back: each search walks from the start until its bound.
    const std::pair<const char *, const char *> hostile[] = {
        {"DTSTART:20251201T000000", "RRULE:FREQ=SECONDLY;COUNT=1200000"},
        {"DTSTART:20241212T000000", "RRULE:FREQ=MINUTELY;COUNT=1000000"},
        {"DTSTART:19000101T100000", "RRULE:FREQ=DAILY;BYDAY=MO;COUNT=10000"},
    };
    for (int i = 0; i < 1000; ++i)
        events += Event({"SUMMARY:feindlich", hostile[i % 3].first, hostile[i % 3].second});
    events += Event({"SUMMARY:Geburtstag", "DTSTART;VALUE=DATE:19801214", "RRULE:FREQ=YEARLY"}) +
              Event({"SUMMARY:Chor", "DTSTART:20240102T190000", "RRULE:FREQ=WEEKLY;BYDAY=TU,TH"}) +
              Event({"SUMMARY:Müll", "DTSTART:20250106T070000",
                     "RRULE:FREQ=MONTHLY;BYDAY=2MO;UNTIL=20261231T000000Z"});
    RecurrenceBudget budget;
    const std::vector<CalendarEvent> read =
        ReadCalendarEvents(Calendar(events), kBerlin, kYear, &budget);
    ASSERT_EQ(read.size(), 1003u);
    for (size_t i = 0; i < 1000; ++i)
        ASSERT_TRUE(read[i].searchSkipped && !read[i].occurrence) << i;
    EXPECT_EQ(budget.Skipped(), 1000);
    EXPECT_LE(budget.StepsSpent(), RecurrenceBudget::kCostlyAllowance +
                                       1000 * RecurrenceBudget::kOrdinarySteps +
                                       RecurrenceBudget::kMostSteps);
    EXPECT_EQ(read[1000].occurrence, At("2025-12-14T00:00:00"));
    EXPECT_EQ(read[1001].occurrence, At("2025-12-16T19:00:00"));
    EXPECT_EQ(read[1002].occurrence, At("2026-01-12T07:00:00"));
    for (size_t i = 1000; i < 1003; ++i)
        EXPECT_FALSE(read[i].searchSkipped) << i;
}

// The allowances leave room for large real calendars: 50,000 weekly events on days of the
// week, each due in the span and so searched through libical, are all found.
TEST(RecurrenceBounds, LargeRealCalendarIsNeverCut) {
    QByteArray events;
    const char *days[] = {"RRULE:FREQ=WEEKLY;BYDAY=MO,TH", "RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=TU",
                          "RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR,SA,SU"};
    for (int i = 0; i < 50000; ++i)
        events +=
            Event({"SUMMARY:Probe", i % 2 ? "DTSTART:20150105T183000" : "DTSTART:20240102T183000",
                   days[i % 3]});
    RecurrenceBudget budget;
    const std::vector<CalendarEvent> read =
        ReadCalendarEvents(Calendar(events), kBerlin, kYear, &budget);
    ASSERT_EQ(read.size(), 50000u);
    EXPECT_EQ(budget.Skipped(), 0);
    for (const CalendarEvent &event : read)
        ASSERT_TRUE(event.occurrence.has_value());
}

// A search that reached its bound gave "no occurrence" as if the rule had none, and the
// event went missing unnamed: now it is left out and marked. A rule known to have no
// occurrence in the span, however odd, is not.
TEST(RecurrenceBounds, SearchEndedAtItsBoundIsMarkedLeftOut) {
    const struct {
        const char *start;
        const char *rule;
        bool leftOut;
    } cases[] = {
        {"DTSTART:20251201T000000", "RRULE:FREQ=SECONDLY;COUNT=1200000", true},
        {"DTSTART:20250101T100000", "RRULE:FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30", false},
        {"DTSTART:00010101T100000", "RRULE:FREQ=DAILY;COUNT=700000", false},
        {"DTSTART:20200101T100000", "RRULE:FREQ=WEEKLY;UNTIL=20210101T000000Z", false},
    };
    for (const auto &c : cases) {
        RecurrenceBudget budget;
        const std::vector<CalendarEvent> read = ReadCalendarEvents(
            Calendar(Event({"SUMMARY:A", c.start, c.rule})), kBerlin, kYear, &budget);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_FALSE(read[0].occurrence.has_value()) << c.rule;
        EXPECT_EQ(read[0].searchSkipped, c.leftOut) << c.rule;
        EXPECT_EQ(budget.Skipped(), c.leftOut ? 1 : 0) << c.rule;
    }
}

// A zone's change rule repeating every second made libical spin while it worked out the
// zone: such a zone is not read, its times count as local ones.
TEST(RecurrenceBounds, SecondlyChangeRuleOfAZoneDoesNotHang) {
    const QByteArray calendar =
        Calendar("BEGIN:VTIMEZONE\r\nTZID:Feind\r\nBEGIN:STANDARD\r\nDTSTART:20250101T000000\r\n"
                 "RRULE:FREQ=SECONDLY\r\nTZOFFSETFROM:+0500\r\nTZOFFSETTO:+0500\r\nEND:STANDARD\r\n"
                 "END:VTIMEZONE\r\n" +
                 Event({"SUMMARY:A", "DTSTART;TZID=Feind:20251215T100000"}));
    const std::vector<CalendarEvent> read = ReadCalendarEvents(calendar, kBerlin, kYear);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].start, At("2025-12-15T10:00:00"));
}

// libical frees nested components recursively: 300,000 nested alarms overflowed the stack.
TEST(RecurrenceBounds, DeeplyNestedAlarmsDoNotOverflowTheStack) {
    QByteArray nested;
    for (int i = 0; i < 300000; ++i)
        nested += "BEGIN:VALARM\r\n";
    for (int i = 0; i < 300000; ++i)
        nested += "END:VALARM\r\n";
    const QByteArray calendar =
        Calendar("BEGIN:VEVENT\r\nSUMMARY:tief\r\nDTSTART:20251215T100000\r\n" + nested +
                 "END:VEVENT\r\n" + Event({"SUMMARY:danach", "DTSTART:20251216T100000"}));
    const std::vector<CalendarEvent> read = ReadCalendarEvents(calendar, kBerlin, kYear);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].subject, QStringLiteral("tief"));
    EXPECT_EQ(read[1].subject, QStringLiteral("danach"));
}

// A stray END made libical drop every later event of the file and print its own English
// line on the terminal.
TEST(RecurrenceBounds, StrayEndKeepsTheLaterEventsAndPrintsNothing) {
    const QByteArray calendar = Calendar(
        Event({"SUMMARY:vorher", "DTSTART:20251215T100000"}) + "END:VTODO\r\n" +
        "BEGIN:VTIMEZONE\r\nTZID:Z\r\nEND:STANDARD\r\nBEGIN:STANDARD\r\n"
        "DTSTART:19700101T000000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\n"
        "END:STANDARD\r\nEND:VTIMEZONE\r\n" +
        Event({"SUMMARY:danach", "DTSTART;TZID=Z:20251216T100000", "RRULE:FREQ=WEEKLY;BYDAY=XX"}));
    QTemporaryFile errors;
    ASSERT_TRUE(errors.open());
    fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(errors.handle(), STDERR_FILENO);
    const std::vector<CalendarEvent> read = ReadCalendarEvents(calendar, kBerlin, kYear);
    fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].subject, QStringLiteral("danach"));
    EXPECT_EQ(read[1].start, At("2025-12-16T10:00:00"));
    EXPECT_EQ(errors.readAll(), QByteArray());
}

} // namespace

TEST(PlainRepeat, WeeklyAndYearlyRulesWithoutPartsGiveWhatLibicalGives) {
    // A part that limits nothing (every month; the start's own month) sends the same rule
    // through libical's iterator: both must find the same first occurrence, for starts in
    // and out of summer time, dates and times, intervals, counts, ends and left-out dates,
    // on spans all over the years.
    QRandomGenerator random(4711);
    int found = 0;
    for (int i = 0; i < 1500; ++i) {
        const bool weekly = random.bounded(2) == 0;
        const QDate startDay(int(random.bounded(1990, 2030)), int(random.bounded(1, 13)),
                             int(random.bounded(1, 29)));
        const bool dateOnly = random.bounded(4) == 0;
        const QByteArray start =
            dateOnly ? "DTSTART;VALUE=DATE:" + startDay.toString("yyyyMMdd").toLatin1()
                     : "DTSTART;TZID=Europe/Berlin:" + startDay.toString("yyyyMMdd").toLatin1() +
                           QByteArray(random.bounded(2) ? "T023000" : "T183015");
        QByteArray rule = weekly ? "FREQ=WEEKLY" : "FREQ=YEARLY";
        if (random.bounded(3) == 0)
            rule += ";INTERVAL=" + QByteArray::number(random.bounded(1, 4));
        if (random.bounded(4) == 0)
            rule += ";COUNT=" + QByteArray::number(random.bounded(1, 400));
        else if (random.bounded(4) == 0)
            rule += ";UNTIL=" + QByteArray::number(random.bounded(1995, 2040)) + "0615" +
                    (dateOnly ? "" : "T120000Z");
        const QByteArray exception =
            dateOnly
                ? "EXDATE;VALUE=DATE:" + startDay.addDays(7 * 53).toString("yyyyMMdd").toLatin1()
                : QByteArray("X-NONE:1");
        const QByteArray limit = weekly ? ";BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12"
                                        : ";BYMONTH=" + QByteArray::number(startDay.month());
        const QDateTime from(QDate(int(random.bounded(1985, 2045)), int(random.bounded(1, 13)), 1)
                                 .addDays(random.bounded(28)),
                             QTime(int(random.bounded(24)), 0), Qt::UTC);
        const CalendarSpan span{from, from.addDays(random.bounded(2) ? 5 : 400)};
        const auto first = [&](const QByteArray &rrule) {
            const std::vector<CalendarEvent> events = ReadCalendarEvents(
                Calendar(Event({"UID:p", "SUMMARY:S", start.constData(),
                                ("RRULE:" + rrule).constData(), exception.constData()})),
                kBerlin, span);
            return events.size() == 1 ? events[0].occurrence : std::nullopt;
        };
        const std::optional<QDateTime> plain = first(rule);
        ASSERT_EQ(plain, first(rule + limit)) << rule.constData() << " " << start.constData()
                                              << " from " << from.toString().toStdString();
        found += plain.has_value();
    }
    EXPECT_GT(found, 100);
}
