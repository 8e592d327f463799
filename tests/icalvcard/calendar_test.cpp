// SPDX-License-Identifier: GPL-3.0-or-later
// Calendar files: local times, all-day events, repeating events and changed occurrences.
#include "common/FileSystem.h"
#include "icalvcard/CalendarEvents.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

using namespace wfw;

namespace {

const QTimeZone kBerlin("Europe/Berlin");

// Local dates and times as the calendar reading gives them: zone-free.
QDateTime Local(int year, int month, int day, int hour = 0, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

// From yesterday 00:00 on, when today is Sunday 14 December 2025, for a year.
const CalendarSpan kYear{Local(2025, 12, 13), Local(2026, 12, 13)};

std::vector<CalendarEvent> Read(const char *events, const CalendarSpan &span = kYear) {
    const QByteArray ics = QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n") +
                           events + "END:VCALENDAR\r\n";
    return ReadCalendarEvents(ics, kBerlin, span);
}

const char *kNewYorkZone =
    "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\nBEGIN:STANDARD\r\n"
    "DTSTART:19701101T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\n"
    "TZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\n"
    "DTSTART:19700308T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\n"
    "TZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";

TEST(CalendarEvents, TimesInLocalTime) {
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
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(read[0].start, Local(2025, 12, 15, 15));
    EXPECT_EQ(read[0].end, Local(2025, 12, 15, 16));
    EXPECT_EQ(read[0].subject, QStringLiteral("New York"));
    EXPECT_EQ(read[0].location, QStringLiteral("Büro, 5. Stock"));
    EXPECT_FALSE(read[0].allDay);
    EXPECT_EQ(read[1].start, Local(2025, 12, 15, 13));
    EXPECT_EQ(read[1].end, Local(2025, 12, 15, 14, 30));
    EXPECT_EQ(read[2].start, Local(2025, 12, 16, 8)); // a floating time stays as it is
    EXPECT_FALSE(read[2].end.isValid());
    EXPECT_EQ(read[3].start, Local(2025, 7, 1, 8)); // zone known to the system only
    EXPECT_EQ(read[4].start, Local(2025, 12, 16));
    EXPECT_TRUE(read[4].allDay);
    EXPECT_TRUE(read[4].location.isEmpty());
}

// A zone the calendar writes for a name the system knows is taken from the system's data:
// khal writes only the changes of one year, which would leave later summers in winter time.
TEST(CalendarEvents, SystemZoneBeforeTheCalendarsShortDefinition) {
    const std::vector<CalendarEvent> read = Read(
        "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:STANDARD\r\n"
        "DTSTART:20251026T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
        "END:STANDARD\r\nEND:VTIMEZONE\r\n"
        "BEGIN:VTIMEZONE\r\nTZID:Eigene Zone\r\nBEGIN:STANDARD\r\n"
        "DTSTART:19700101T000000\r\nTZOFFSETFROM:+0300\r\nTZOFFSETTO:+0300\r\n"
        "END:STANDARD\r\nEND:VTIMEZONE\r\n"
        "BEGIN:VEVENT\r\nUID:s\r\nSUMMARY:Sommer\r\nDTSTART;TZID=Europe/Berlin:20260701T080000Z\r\n"
        "END:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:w\r\nSUMMARY:Sommer\r\nDTSTART;TZID=Europe/Berlin:20260701T080000\r\n"
        "END:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:e\r\nSUMMARY:eigene\r\nDTSTART;TZID=Eigene Zone:20251215T120000\r\n"
        "END:VEVENT\r\n");
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].start, Local(2026, 7, 1, 10)); // "Z" wins over the TZID
    EXPECT_EQ(read[1].start, Local(2026, 7, 1, 8));
    EXPECT_EQ(read[2].start, Local(2025, 12, 15, 10));
}

TEST(CalendarEvents, RepeatingEventGivesItsFirstOccurrenceInTheSpan) {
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
    EXPECT_EQ(read[0].occurrence, Local(2025, 12, 15, 9)); // Monday
    EXPECT_EQ(read[0].start, Local(2020, 7, 6, 9));
    EXPECT_EQ(read[1].occurrence, Local(2025, 12, 13)); // yesterday still counts
    EXPECT_TRUE(read[1].allDay);
    EXPECT_EQ(read[2].occurrence, Local(2025, 12, 31, 8));
    EXPECT_EQ(read[3].occurrence, std::nullopt); // no occurrence left
    EXPECT_EQ(read[4].occurrence, std::nullopt);
    EXPECT_EQ(read[5].occurrence, Local(2025, 12, 22, 10));
    EXPECT_EQ(read[6].occurrence, Local(2025, 12, 14, 18));
    for (const CalendarEvent &event : read)
        EXPECT_TRUE(event.repeating) << event.subject.toStdString();
    EXPECT_EQ(read[1].frequency, "YEARLY");
    EXPECT_EQ(read[6].frequency, "");
}

// A moved occurrence is an event of its own, a cancelled one is gone, and so is a cancelled
// event; the series leaves both occurrences out. Overrides belong to the series of their
// file only.
TEST(CalendarEvents, ChangedAndCancelledOccurrences) {
    const std::vector<CalendarEvent> read = Read(
        "BEGIN:VEVENT\r\nUID:s\r\nSUMMARY:Chor\r\nDTSTART;TZID=Europe/Berlin:20251201T190000\r\n"
        "DTEND;TZID=Europe/Berlin:20251201T210000\r\nRRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:s\r\nRECURRENCE-ID:20251215T180000Z\r\nSUMMARY:Chor (verlegt)\r\n"
        "DTSTART:20251216T180000\r\nDTEND:20251216T200000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:s\r\nRECURRENCE-ID;TZID=Europe/Berlin:20251222T190000\r\n"
        "STATUS:CANCELLED\r\nSUMMARY:Chor\r\nDTSTART:20251222T190000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Abgesagt\r\nSTATUS:CANCELLED\r\n"
        "DTSTART:20251215T100000\r\nEND:VEVENT\r\n");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].occurrence, Local(2025, 12, 29, 19));
    EXPECT_EQ(read[1].subject, QStringLiteral("Chor (verlegt)"));
    EXPECT_TRUE(read[1].replacesOccurrence);
    EXPECT_FALSE(read[1].repeating);
    EXPECT_EQ(read[1].occurrence, Local(2025, 12, 16, 18));
}

TEST(CalendarEvents, UnusualFilesGiveWhatTheyHold) {
    EXPECT_TRUE(ReadCalendarEvents(QByteArray(), kBerlin, kYear).empty());
    EXPECT_TRUE(ReadCalendarEvents("no calendar at all", kBerlin, kYear).empty());
    // A bare event, and Windows-1252 text.
    const std::vector<CalendarEvent> bare = ReadCalendarEvents(
        "BEGIN:VEVENT\nUID:1\nSUMMARY:Geb\xE4ude\nDTSTART:20251215T100000\nEND:VEVENT\n", kBerlin,
        kYear);
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_EQ(bare[0].subject, QStringLiteral("Gebäude"));
    // Two calendars in one file.
    const std::vector<CalendarEvent> two =
        ReadCalendarEvents("BEGIN:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:a\nDTSTART:20251215T100000\nEND:"
                           "VEVENT\nEND:VCALENDAR\n"
                           "BEGIN:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:b\nDTSTART:20251216T100000\nEND:"
                           "VEVENT\nEND:VCALENDAR\n",
                           kBerlin, kYear);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].subject, QStringLiteral("b"));
    // A broken date is passed over.
    EXPECT_TRUE(
        Read("BEGIN:VEVENT\r\nSUMMARY:kaputt\r\nDTSTART:2025XX15\r\nEND:VEVENT\r\n").empty());
}

// What the reminder takes of an event, as one line.
QString Described(const CalendarEvent &event) {
    return QStringList{event.subject,
                       event.location,
                       event.start.toString(Qt::ISODate),
                       event.end.toString(Qt::ISODate),
                       QString::number(event.allDay),
                       QString::number(event.endHasTime),
                       QString::number(event.repeating),
                       QString::fromLatin1(event.frequency),
                       QString::number(event.replacesOccurrence),
                       event.occurrence ? event.occurrence->toString(Qt::ISODate) : QString()}
        .join(QLatin1Char('|'));
}

// The events of a calendar that hands out at most piece bytes at a time.
QStringList ReadInPieces(const QByteArray &ics, qsizetype piece) {
    QStringList events;
    ForEachCalendarEvent(
        [&](qint64 offset, char *into, qsizetype room) {
            return CopyBytesAt(ics, offset, into, std::min(room, piece));
        },
        kBerlin, CalendarSpanFor([](const CalendarEvent &) { return kYear; }),
        [&events](CalendarEvent &&event) { events << Described(event); });
    return events;
}

// A calendar is read a piece at a time, twice; wherever the pieces end (inside a line break,
// a folding, a character, a byte-order mark), the events are those of the whole file.
TEST(CalendarEvents, ReadingInPiecesGivesWhatTheWholeFileGives) {
    QList<QByteArray> calendars;
    const QDir golden(QStringLiteral(WFW_SOURCE_DIR "/tests/sources/data/ics"));
    for (const QString &name : golden.entryList({QStringLiteral("*.ics")})) {
        QFile file(golden.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        calendars << file.readAll();
    }
    static const char16_t kUtf16[] =
        u"BEGIN:VEVENT\r\nSUMMARY:Fu\u00DF\r\n ball\r\nDTSTART:20251215T100000\r\nEND:VEVENT\r\n";
    const QByteArray event = "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:Caf\xC3\r\n \xA9 am See\r\n"
                             "DTSTART:20251215T100000\r\nEND:VEVENT\r\n";
    calendars << "\xEF\xBB\xBF" + event                        // UTF-8 with its mark
              << QByteArray(event).replace("\r\n", "\r")       // old Macintosh line breaks
              << QByteArray(event).replace("See", "S\xE4\xE4") // Windows-1252
              << QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(kUtf16),
                                                     sizeof kUtf16 - sizeof kUtf16[0]);
    for (const QByteArray &ics : calendars) {
        const QStringList whole = ReadInPieces(ics, ics.size() + 1);
        EXPECT_FALSE(whole.isEmpty()) << ics.left(200).toStdString();
        for (const qsizetype piece : {1, 2, 3, 7})
            EXPECT_EQ(ReadInPieces(ics, piece), whole) << piece << ics.left(200).toStdString();
    }
    EXPECT_EQ(ReadInPieces(calendars[calendars.size() - 4], 1).value(0).section('|', 0, 0),
              QStringLiteral("Café am See"));
    EXPECT_EQ(ReadInPieces(calendars.back(), 1).value(0).section('|', 0, 0),
              QStringLiteral("Fußball"));
}

// What an event needs from elsewhere in the file is found wherever it stands: a changed
// occurrence before its series, a time zone defined after the events that use it.
TEST(CalendarEvents, OverridesAndZonesAfterOrBeforeTheirEvents) {
    const std::vector<CalendarEvent> read =
        Read((QByteArray("BEGIN:VEVENT\r\nUID:s\r\nRECURRENCE-ID:20251217T180000Z\r\n"
                         "SUMMARY:Chor (verlegt)\r\nDTSTART:20251218T180000\r\nEND:VEVENT\r\n"
                         "BEGIN:VEVENT\r\nUID:s\r\nSUMMARY:Chor\r\n"
                         "DTSTART;TZID=Europe/Berlin:20251210T190000\r\nRRULE:FREQ=WEEKLY\r\n"
                         "END:VEVENT\r\n"
                         "BEGIN:VEVENT\r\nUID:n\r\nSUMMARY:New York\r\n"
                         "DTSTART;TZID=America/New_York:20251215T090000\r\nEND:VEVENT\r\n") +
              kNewYorkZone)
                 .constData());
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[1].occurrence, Local(2025, 12, 24, 19)); // the 17th was moved
    EXPECT_EQ(read[2].start, Local(2025, 12, 15, 15));
}

// A line longer than any property the reminder reads (an attachment's, or a hostile file's
// line without end) is passed over as it is read; the rest of the file counts.
TEST(CalendarEvents, OverlongLinesArePassedOver) {
    const QByteArray endless(5 * 1024 * 1024, 'x');
    QByteArray folded = "SUMMARY:";
    for (int i = 0; i < 80000; ++i)
        folded += QByteArray(70, 'y') + "\r\n ";
    const std::vector<CalendarEvent> read =
        Read((endless + "\r\nBEGIN:VEVENT\r\nUID:1\r\nSUMMARY:Kurz\r\n" + folded +
              "z\r\nDTSTART:20251215T100000\r\nEND:VEVENT\r\n" + endless)
                 .constData());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].subject, QStringLiteral("Kurz"));
    EXPECT_EQ(read[0].start, Local(2025, 12, 15, 10));
}

} // namespace
