// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-program runs in zones other than Berlin: west of UTC (New York) and far east
// (Auckland), over events of a calendar file and of the store given in UTC, with a TZID and
// as all-day events, around midnight and a daylight-saving change.
#include "program_run.h"
#include "test_files.h"

#include <gtest/gtest.h>

namespace {

struct ZoneCase {
    const char *name;
    const char *zone;
    const char *day;          // the run at 08:00 of this day in the zone
    const char *event;        // the lines of one VEVENT between BEGIN and END
    const char *calendarLine; // the reminder's line with /i-:, empty for none
    const char *storeLine;    // the reminder's line with /o, empty for none
};

// An event without an end lasts 0 minutes in the store. 14 December 2025 is a Sunday; New York is
// UTC-5 then, Auckland UTC+13. New York's clocks went back from 02:00 to 01:00 on 2 November 2025,
// Auckland's forward from 02:00 to 03:00 on 28 September 2025.
const ZoneCase kCases[] = {
    {"NewYorkUtcEveningIsTodayNotTomorrow", "America/New_York", "2025-12-14",
     "DTSTART:20251215T030000Z\r\nDTEND:20251215T040000Z\r\nSUMMARY:Nachtschicht",
     "Heute: 22:00:00 Nachtschicht, Dauer: 01:00 min",
     "Heute: 22:00:00 Nachtschicht, Dauer: 60 min"},
    {"NewYorkUtcEarlyMorningIsYesterdayLate", "America/New_York", "2025-12-14",
     "DTSTART:20251214T040000Z\r\nSUMMARY:Spätfilm", "Gestern: 23:00:00 Spätfilm",
     "Gestern: 23:00:00 Spätfilm, Dauer: 0 min"},
    {"NewYorkBerlinTimeIsShownInNewYorkTime", "America/New_York", "2025-12-14",
     "DTSTART;TZID=Europe/Berlin:20251214T200000\r\nSUMMARY:Anruf Berlin",
     "Heute: 14:00:00 Anruf Berlin", "Heute: 14:00:00 Anruf Berlin, Dauer: 0 min"},
    {"NewYorkAllDayKeepsItsDate", "America/New_York", "2025-12-14",
     "DTSTART;VALUE=DATE:20251215\r\nDTEND;VALUE=DATE:20251216\r\nSUMMARY:Betriebsausflug",
     "Morgen: Betriebsausflug", "Morgen: Betriebsausflug"},
    {"NewYorkTheRepeatedHourAfterTheChange", "America/New_York", "2025-11-02",
     "DTSTART:20251102T063000Z\r\nSUMMARY:Zweite Eins", "Heute: 01:30:00 Zweite Eins",
     "Heute: 01:30:00 Zweite Eins, Dauer: 0 min"},
    {"NewYorkTheHourBeforeTheChange", "America/New_York", "2025-11-02",
     "DTSTART:20251102T053000Z\r\nSUMMARY:Erste Eins", "Heute: 01:30:00 Erste Eins",
     "Heute: 01:30:00 Erste Eins, Dauer: 0 min"},
    {"AucklandUtcMiddayBeforeIsTodayJustAfterMidnight", "Pacific/Auckland", "2025-12-14",
     "DTSTART:20251213T113000Z\r\nSUMMARY:Mitternachtsimbiss", "Heute: 00:30:00 Mitternachtsimbiss",
     "Heute: 00:30:00 Mitternachtsimbiss, Dauer: 0 min"},
    {"AucklandJustBeforeMidnightIsYesterday", "Pacific/Auckland", "2025-12-14",
     "DTSTART:20251213T103000Z\r\nSUMMARY:Spätschicht", "Gestern: 23:30:00 Spätschicht",
     "Gestern: 23:30:00 Spätschicht, Dauer: 0 min"},
    {"AucklandBerlinEveningIsTomorrowMorning", "Pacific/Auckland", "2025-12-14",
     "DTSTART;TZID=Europe/Berlin:20251214T200000\r\nSUMMARY:Anruf Berlin",
     "Morgen: 08:00:00 Anruf Berlin", "Morgen: 08:00:00 Anruf Berlin, Dauer: 0 min"},
    {"AucklandAllDayKeepsItsDate", "Pacific/Auckland", "2025-12-14",
     "DTSTART;VALUE=DATE:20251216\r\nDTEND;VALUE=DATE:20251217\r\nSUMMARY:Betriebsausflug",
     "Übermorgen: Betriebsausflug", "Übermorgen: Betriebsausflug"},
    {"AucklandAfterTheClocksWentForward", "Pacific/Auckland", "2025-09-28",
     "DTSTART:20250927T150000Z\r\nSUMMARY:Frühstück", "Heute: 04:00:00 Frühstück",
     "Heute: 04:00:00 Frühstück, Dauer: 0 min"},
    {"AucklandUtcDayOutsideTheSpan", "Pacific/Auckland", "2025-12-14",
     "DTSTART:20251217T120000Z\r\nSUMMARY:Zu spät", "", ""},
};

QByteArray Calendar(const char *event) {
    return QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//DE\r\nBEGIN:VEVENT\r\n"
                      "UID:zone-test\r\n") +
           event + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// The run ended well and reminded of the line, or of nothing when the line is empty.
void ExpectReminds(const ProgramResult &run, const char *line) {
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    if (*line) {
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(line) + QLatin1Char('\n')))
            << run.out.toStdString();
    } else {
        EXPECT_EQ(run.out, QString());
    }
}

TEST(ZonesProgram, CalendarFileAndStoreRemindInTheLocalZone) {
    for (const ZoneCase &c : kCases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        const QString calendar = folder.file(QStringLiteral("termine.ics"));
        WriteBytes(calendar, Calendar(c.event));
        const QString store = folder.file(QStringLiteral("pim"));
        WriteBytes(store + QStringLiteral("/Kalender/termin.ics"), Calendar(c.event));
        const QMap<QString, QString> zone{{QStringLiteral("TZ"), QString::fromLatin1(c.zone)}};

        ExpectReminds(
            folder.run({QStringLiteral("/i-:") + calendar, "/n"}, QString::fromLatin1(c.day), zone),
            c.calendarLine);
        QMap<QString, QString> storeEnvironment = zone;
        storeEnvironment.insert(QStringLiteral("WIEGENFESTWACHT_PIM_DIR"), store);
        ExpectReminds(
            folder.run({QStringLiteral("/o"), "/n"}, QString::fromLatin1(c.day), storeEnvironment),
            c.storeLine);
    }
}

} // namespace
