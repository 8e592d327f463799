// Calendar files: local times, all-day events, recurring events and changed occurrences.
#include "outlook/CalendarEvents.h"
#include "test_text.h"

#include <gtest/gtest.h>

using namespace wfw;

namespace {

// Yesterday 00:00 when today is Sunday 14 December 2025.
const QDateTime kNotBefore(QDate(2025, 12, 13), QTime(0, 0));

// Without a zone, QDateTime takes local time. The expected values hold only when the tests run in
// Central European time, for instance 12:00 UTC as 13:00 in December.
QDateTime Local(int year, int month, int day, int hour = 0, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// Puts the events into a calendar and reads it. The closing line is appended directly, so the
// events must end with a line break.
std::vector<CalendarEvent> Read(const char *events, const QDateTime &notBefore = kNotBefore) {
    const QByteArray ics = QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n") +
                           events + "END:VCALENDAR\r\n";
    return ReadCalendarEvents(ics, notBefore);
}

// A zone defined inside the calendar file: five hours behind UTC from the first Sunday in
// November, four from the second Sunday in March. Events refer to it by its TZID, so both must be
// spelled alike.
const char *kNewYorkZone =
    "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\nBEGIN:STANDARD\r\n"
    "DTSTART:19701101T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\n"
    "TZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\n"
    "DTSTART:19700308T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\n"
    "TZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";

TEST(CalendarEvents, TimesInLocalTime) {
    // Starting from a QByteArray lets + join the texts; two plain char pointers cannot be added.
    const QByteArray events =
        QByteArray(kNewYorkZone) +
        "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:New York\r\nLOCATION:Büro\\, 5. Stock\r\n"
        "DTSTART;TZID=America/New_York:20251215T090000\r\nDTEND;TZID=America/"
        "New_York:20251215T100000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:2\r\nSUMMARY:UTC\r\nDTSTART:20251215T120000Z\r\nDURATION:PT90M\r\nEND:"
        "VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:3\r\nSUMMARY:schwebend\r\nDTSTART:20251216T080000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:4\r\nSUMMARY:Sommerzeit\r\nDTSTART;TZID=Europe/"
        "Berlin:20250701T080000\r\n"
        "DTEND;TZID=Europe/Berlin:20250701T083000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:5\r\nSUMMARY:ganztags\r\nDTSTART;VALUE=DATE:20251216\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:6\r\nSUMMARY:ohne Beginn\r\nEND:VEVENT\r\n";
    const std::vector<CalendarEvent> read = Read(events.constData());
    // Six events go in and five come out, because the one without DTSTART is left out. The others
    // keep the order of the file.
    ASSERT_EQ(read.size(), 5u);
    // 09:00 in New York is 14:00 UTC in December, and so 15:00 local time.
    EXPECT_EQ(read[0].start, Local(2025, 12, 15, 15));
    EXPECT_EQ(read[0].end, Local(2025, 12, 15, 16));
    EXPECT_EQ(read[0].subject, QStringLiteral("New York"));
    // A comma inside a calendar text is written with a backslash, which must not reach the reader.
    EXPECT_EQ(read[0].location, QStringLiteral("Büro, 5. Stock"));
    EXPECT_FALSE(read[0].allDay);
    EXPECT_EQ(read[1].start, Local(2025, 12, 15, 13));
    // This event has a duration instead of an end: 13:00 plus 90 minutes.
    EXPECT_EQ(read[1].end, Local(2025, 12, 15, 14, 30));
    EXPECT_EQ(read[2].start, Local(2025, 12, 16, 8)); // a floating time stays as it is
    // With neither DTEND nor DURATION, a timed event ends when it starts.
    EXPECT_EQ(read[2].end, read[2].start);
    // July lies far before kNotBefore, yet the event is returned: the bound picks the occurrence
    // of a recurring event and does not filter single ones.
    EXPECT_EQ(read[3].start, Local(2025, 7, 1, 8)); // zone known to the system only
    EXPECT_EQ(read[4].start, Local(2025, 12, 16));
    // An all-day event without an end lasts one day, and its end is the midnight after it.
    EXPECT_EQ(read[4].end, Local(2025, 12, 17));
    EXPECT_TRUE(read[4].allDay);
    EXPECT_TRUE(read[4].location.isEmpty());
}

TEST(CalendarEvents, RecurringEventReportsItsFirstOccurrenceFromYesterdayOn) {
    const std::vector<CalendarEvent> read =
        Read("BEGIN:VEVENT\r\nUID:w\r\nSUMMARY:Teamrunde\r\nDTSTART;TZID=Europe/"
             "Berlin:20200706T090000\r\n"
             "DTEND;TZID=Europe/Berlin:20200706T100000\r\nRRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\n"
             "BEGIN:VEVENT\r\nUID:y\r\nSUMMARY:Hochzeitstag\r\nDTSTART;VALUE=DATE:19991213\r\n"
             "DTEND;VALUE=DATE:19991214\r\nRRULE:FREQ=YEARLY\r\nEND:VEVENT\r\n"
             "BEGIN:VEVENT\r\nUID:m\r\nSUMMARY:Miete\r\nDTSTART:20250101T070000Z\r\nRRULE:FREQ="
             "MONTHLY;BYMONTHDAY=-1\r\n"
             "END:VEVENT\r\n"
             "BEGIN:VEVENT\r\nUID:c\r\nSUMMARY:vorbei\r\nDTSTART:20240101T100000\r\nRRULE:FREQ="
             "DAILY;COUNT=3\r\nEND:VEVENT\r\n"
             "BEGIN:VEVENT\r\nUID:u\r\nSUMMARY:bis "
             "gestern\r\nDTSTART:20241201T100000\r\nRRULE:FREQ=DAILY;UNTIL=20251212T100000\r\n"
             "END:VEVENT\r\n"
             "BEGIN:VEVENT\r\nUID:x\r\nSUMMARY:ausgenommen\r\nDTSTART:20251201T100000\r\nRRULE:"
             "FREQ=WEEKLY\r\n"
             "EXDATE:20251215T100000\r\nEND:VEVENT\r\n"
             "BEGIN:VEVENT\r\nUID:r\r\nSUMMARY:einzeln\r\nDTSTART:20250101T100000\r\nRDATE:"
             "20251214T180000,20261214T180000\r\n"
             "END:VEVENT\r\n");
    ASSERT_EQ(read.size(), 7u);
    // The series began on a Monday in July 2020, and the first Monday from Saturday 13 December
    // 2025 on is the 15th. It stays at 09:00 although it started in summer time.
    EXPECT_EQ(read[0].start, Local(2025, 12, 15, 9)); // Monday
    // The end moves with the occurrence and keeps the length of one hour.
    EXPECT_EQ(read[0].end, Local(2025, 12, 15, 10));
    // The occurrence starts exactly at kNotBefore, so the bound itself is included.
    EXPECT_EQ(read[1].start, Local(2025, 12, 13)); // yesterday still counts
    EXPECT_EQ(read[1].end, Local(2025, 12, 14));
    EXPECT_TRUE(read[1].allDay);
    // BYMONTHDAY=-1 is the last day of the month, here 31 December; 07:00 UTC is 08:00 local time.
    EXPECT_EQ(read[2].start, Local(2025, 12, 31, 8));
    EXPECT_EQ(read[3].start, Local(2024, 1, 1, 10)); // no occurrence left: its first start
    // The last repetition, on 12 December at 10:00, lies before the bound, so this too falls back
    // to its first start.
    EXPECT_EQ(read[4].start, Local(2024, 12, 1, 10));
    // The Monday after the bound would be 15 December, but EXDATE takes it out and the next one
    // counts.
    EXPECT_EQ(read[5].start, Local(2025, 12, 22, 10));
    // RDATE lists single dates without a rule. The first one from the bound on is reported, and
    // the one in 2026 is not.
    EXPECT_EQ(read[6].start, Local(2025, 12, 14, 18));
}

// Both events share the UID, and RECURRENCE-ID names the occurrence that the second one replaces.
// The series must skip 15 December and report the 22nd, or the moved rehearsal would also appear
// at its old time.
TEST(CalendarEvents, ChangedOccurrenceIsAnEventOfItsOwn) {
    const std::vector<CalendarEvent> read =
        Read("BEGIN:VEVENT\r\nUID:s\r\nSUMMARY:Chor\r\nDTSTART:20251201T190000\r\nDTEND:"
             "20251201T210000\r\n"
             "RRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\n"
             "BEGIN:VEVENT\r\nUID:s\r\nRECURRENCE-ID:20251215T190000\r\nSUMMARY:Chor (verlegt)\r\n"
             "DTSTART:20251216T180000\r\nDTEND:20251216T200000\r\nEND:VEVENT\r\n");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].start, Local(2025, 12, 22, 19));
    EXPECT_EQ(read[1].subject, QStringLiteral("Chor (verlegt)"));
    EXPECT_EQ(read[1].start, Local(2025, 12, 16, 18));
}

TEST(CalendarEvents, UnusualFilesGiveWhatTheyHold) {
    // Empty input and text that is no calendar give an empty list, not an error.
    EXPECT_TRUE(ReadCalendarEvents(QByteArray(), kNotBefore).empty());
    EXPECT_TRUE(ReadCalendarEvents("no calendar at all", kNotBefore).empty());
    // A bare event, and Windows-1252 text.
    const std::vector<CalendarEvent> bare = ReadCalendarEvents(
        "BEGIN:VEVENT\nUID:1\nSUMMARY:Geb\xE4ude\nDTSTART:20251215T100000\nEND:VEVENT\n",
        kNotBefore);
    // The event is read without a VCALENDAR around it and with bare line feeds. The byte E4
    // followed by "u" is not valid UTF-8, so the text is taken as Windows-1252.
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_EQ(bare[0].subject, QStringLiteral("Gebäude"));
    // Two calendars in one file.
    const std::vector<CalendarEvent> two =
        ReadCalendarEvents("BEGIN:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:a\nDTSTART:20251215T100000\nEND:"
                           "VEVENT\nEND:VCALENDAR\n"
                           "BEGIN:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:b\nDTSTART:20251216T100000\nEND:"
                           "VEVENT\nEND:VCALENDAR\n",
                           kNotBefore);
    // Reading must go on after the first END:VCALENDAR. Neither event has a UID, and they must not
    // be taken for one.
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].subject, QStringLiteral("b"));
    // A broken date is passed over.
    EXPECT_TRUE(
        Read("BEGIN:VEVENT\r\nSUMMARY:kaputt\r\nDTSTART:2025XX15\r\nEND:VEVENT\r\n").empty());
}

} // namespace
