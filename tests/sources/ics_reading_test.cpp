// SPDX-License-Identifier: GPL-3.0-or-later
// Birthday record lines, the event scan (folding, bad and unfinished events) and the files.
#include "common/TextFile.h"
#include "ics_test_support.h"
#include "sources/IcsReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wfw {
namespace {

using test::Events;
using test::kBerlin;
using test::OneEvent;

// Feeds small calendars to the reader and compares the record lines that come back: birthdays as
// date with year, six blanks and the name, appointments as day and month with year 0000, then
// time, text and place where given. Most tests hand lines built by L, OneEvent or Events straight
// to IcsBirthdayRecords and IcsAppointmentRecords with the Berlin zone. The IcsFile tests write
// bytes to a temporary file first, so that decoding, line ends and file errors take part too.
// Appointment records depend on the day asked for, which is why one fixed day serves nearly all of
// them.
const QDate kToday(2025, 12, 14);

// The literals hold umlauts as UTF-8 bytes, so each is converted explicitly with fromUtf8.
QStringList L(std::initializer_list<const char *> lines) {
    QStringList result;
    for (const char *line : lines)
        result << QString::fromUtf8(line);
    return result;
}

// One event, given by its property lines without the BEGIN and END around them, which the test
// adds through OneEvent.
struct BirthdayCase {
    const char *name;
    QStringList properties;
    QString expected; // empty: no birthday
};

// GoogleTest finds this overload by the namespace of its argument, so it has to stay beside
// BirthdayCase. A failing case is then printed by its name instead of as a dump of the object's
// bytes.
void PrintTo(const BirthdayCase &c, std::ostream *os) {
    *os << c.name;
}

class IcsBirthdayCase : public testing::TestWithParam<BirthdayCase> {};

// Each case holds a single event, so the answer is either an empty list or a list of exactly one
// record.
TEST_P(IcsBirthdayCase, GivesItsRecordLine) {
    const BirthdayCase &c = GetParam();
    const QStringList records = IcsBirthdayRecords(OneEvent(c.properties), kBerlin);
    // An empty expectation stands for an empty list, not for a list with one empty string: a
    // reader that gave a blank record for a rejected event would fail here.
    EXPECT_EQ(records, c.expected.isEmpty() ? QStringList() : QStringList{c.expected});
}

// The date in a record is the local one: 23:00 UTC on 26 November 1970 is midnight in Berlin, an
// hour ahead, hence the 27th. A prefix with nothing behind it still makes a record, with an empty
// name after the blanks, while a summary that merely begins with similar letters, or writes the
// prefix in lower case, makes none.
const BirthdayCase kBirthdayCases[] = {
    {"DateOnly", L({"SUMMARY:Geburtstag von Max Mustermann", "DTSTART;VALUE=DATE:19701127"}),
     "27.11.1970      Max Mustermann"},
    {"TimedWithoutZone", L({"DTSTART:19701127T100000", "SUMMARY:Geburtstag von Erika"}),
     "27.11.1970      Erika"},
    {"LocalDateOfUtcStart", L({"SUMMARY:Geburtstag von Erika", "DTSTART:19701126T230000Z"}),
     "27.11.1970      Erika"},
    {"NameAfterTheLastPrefix",
     L({"SUMMARY:Geburtstag von Geburtstag von Erika", "DTSTART;VALUE=DATE:19701127"}),
     "27.11.1970      Erika"},
    {"PrefixWithoutName", L({"SUMMARY:Geburtstag von", "DTSTART;VALUE=DATE:19701127"}),
     "27.11.1970      "},
    {"YearBeforeOneThousand", L({"SUMMARY:Geburtstag von Karl", "DTSTART;VALUE=DATE:07420402"}),
     "02.04.0742      Karl"},
    {"Utf8Name", L({"SUMMARY:Geburtstag von Jürgen Weiß", "DTSTART;VALUE=DATE:19701127"}),
     "27.11.1970      Jürgen Weiß"},
    {"MerelyContainsTheWord", L({"SUMMARY:Geburtstagsfeier", "DTSTART;VALUE=DATE:20251215"}), ""},
    {"PrefixInOtherCase", L({"SUMMARY:geburtstag von Erika", "DTSTART;VALUE=DATE:19701127"}), ""},
    {"NoSummary", L({"DTSTART;VALUE=DATE:19701127"}), ""},
    {"AlarmSummaryIsNotTheEvents",
     L({"SUMMARY:Geburtstag von Erika", "DTSTART;VALUE=DATE:19701127", "BEGIN:VALARM",
        "SUMMARY:Erinnerung", "END:VALARM"}),
     "27.11.1970      Erika"},
    {"CancelledIsNoBirthday",
     L({"SUMMARY:Geburtstag von Erika", "DTSTART;VALUE=DATE:19701127", "STATUS:CANCELLED"}), ""},
    {"InvalidStart", L({"SUMMARY:Geburtstag von Erika", "DTSTART;VALUE=DATE:19701132"}), ""},
};
// The case names become part of the test names, so they have to be unique and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Birthdays, IcsBirthdayCase, testing::ValuesIn(kBirthdayCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(IcsScan, JoinsFoldedLinesWithoutTheirFirstBlank) {
    // Only the first blank or tab of a continuation goes: " feier" joins up without a gap, while
    // "\t im Büro" loses the tab and keeps the blank that separates the words.
    const QStringList lines = OneEvent(L({"SUMMARY:Weihnachts", " feier", "\t im Büro",
                                          "LOCATION:Raum", "", " 12", "DTSTART:20251215"}));
    // The empty line ends the location: " 12" continues that empty line, not the location.
    EXPECT_EQ(IcsAppointmentRecords(lines, kToday, kBerlin),
              QStringList{QStringLiteral("15.12.0000 Weihnachtsfeier im Büro, Raum")});
}

TEST(IcsScan, TakesAnEventOnTheFirstLine) {
    // There is no BEGIN:VCALENDAR here: the scan needs no calendar line before it takes up an
    // event.
    const QStringList lines = L({"BEGIN:VEVENT", "SUMMARY:A", "DTSTART:20251215", "END:VEVENT"});
    EXPECT_EQ(IcsAppointmentRecords(lines, kToday, kBerlin), QStringList{"15.12.0000 A"});
}

TEST(IcsScan, PropertiesOutsideEventsAreIgnored) {
    // The summaries of the calendar and of the VTODO must not leak into the event, which has none
    // of its own. It still gives a record: the date, a blank and an empty text.
    const QStringList lines = L({"BEGIN:VCALENDAR", "SUMMARY:Kalender", "DTSTART:20251215",
                                 "BEGIN:VTODO", "SUMMARY:Aufgabe", "DTSTART:20251215", "END:VTODO",
                                 "BEGIN:VEVENT", "DTSTART:20251216", "END:VEVENT"});
    EXPECT_EQ(IcsAppointmentRecords(lines, kToday, kBerlin), QStringList{"16.12.0000 "});
}

TEST(IcsScan, PropertiesStartAfreshInEachEvent) {
    // The second event has nothing but a start, so a place, time or rule kept over from the first
    // would show up in its record.
    const QStringList lines = Events({L({"SUMMARY:A", "LOCATION:Aula", "DTSTART:20251215T100000",
                                         "DTEND:20251215T110000", "RRULE:FREQ=WEEKLY"}),
                                      L({"DTSTART:20251216"})});
    EXPECT_EQ(IcsAppointmentRecords(lines, kToday, kBerlin),
              (QStringList{"15.12.0000 10:00:00 A, Aula", "16.12.0000 "}));
}

// One bad event hides none of the others.
TEST(IcsScan, SkipsEventsWithoutAValidStartOrUntil) {
    // In turn: no start at all, 30 February, a date one digit short, an hour of 25, the year 0 and
    // an UNTIL that is only a year. The weekly event starts on a Tuesday and would fall on 16
    // December 2025 if its broken UNTIL were just ignored. The two good events come last, so they
    // are reached only if the reading goes on after each bad one.
    const QStringList lines = Events({
        L({"SUMMARY:Geburtstag von Ohne Datum"}),
        L({"SUMMARY:Geburtstag von Erika", "DTSTART;VALUE=DATE:19700230"}),
        L({"SUMMARY:Ohne Beginn"}),
        L({"SUMMARY:Kaputt", "DTSTART:2025121"}),
        L({"SUMMARY:Falsche Zeit", "DTSTART:20251215T2500"}),
        L({"SUMMARY:Jahr null", "DTSTART:00001215"}),
        L({"SUMMARY:Ende kaputt", "DTSTART:20250902T183000", "RRULE:FREQ=WEEKLY;UNTIL=2025"}),
        L({"SUMMARY:Geburtstag von Max", "DTSTART;VALUE=DATE:19701215"}),
        L({"SUMMARY:A", "DTSTART:20251215"}),
    });
    EXPECT_EQ(IcsBirthdayRecords(lines, kBerlin), QStringList{"15.12.1970      Max"});
    EXPECT_EQ(IcsAppointmentRecords(lines, kToday, kBerlin), QStringList{"15.12.0000 A"});
}

// 29 February in a year without it ends no reading.
TEST(IcsScan, YearlyLeapDayDoesNotStopTheReading) {
    // The day asked for is 28 February 2027. The yearly event has no occurrence that year and is
    // not moved to 1 March, unlike a yearly entry of the appointment list file; the event behind
    // it must still be found.
    const QStringList lines = Events({
        L({"SUMMARY:Schalttag", "DTSTART;VALUE=DATE:20000229", "RRULE:FREQ=YEARLY"}),
        L({"SUMMARY:B", "DTSTART;VALUE=DATE:20270301"}),
    });
    EXPECT_EQ(IcsAppointmentRecords(lines, QDate(2027, 2, 28), kBerlin),
              QStringList{"01.03.0000 B"});
}

// A birthday moved once in a year stays one birthday, of its real year.
TEST(IcsScan, ChangedOccurrenceOfABirthdayIsNoSecondBirthday) {
    // The second event shares the UID and carries a RECURRENCE-ID, which marks it as a change of
    // one occurrence. Taken as an event of its own it would add a birthday of 29.11.2025.
    const QStringList lines = Events({
        L({"UID:b", "SUMMARY:Geburtstag von Erika", "DTSTART;VALUE=DATE:19701127",
           "RRULE:FREQ=YEARLY"}),
        L({"UID:b", "RECURRENCE-ID;VALUE=DATE:20251127", "SUMMARY:Geburtstag von Erika",
           "DTSTART;VALUE=DATE:20251129"}),
    });
    EXPECT_EQ(IcsBirthdayRecords(lines, kBerlin), QStringList{"27.11.1970      Erika"});
}

TEST(IcsScan, UnfinishedEventAtTheEndIsDropped) {
    // The first event names its summary and start twice, and the later ones count: it is the
    // appointment A and no birthday. The second event lacks its END:VEVENT.
    const QStringList lines = L({"BEGIN:VCALENDAR", "BEGIN:VEVENT", "SUMMARY:Geburtstag von A",
                                 "DTSTART:19701215", "SUMMARY:A", "DTSTART:20251215", "END:VEVENT",
                                 "BEGIN:VEVENT", "SUMMARY:Geburtstag von B", "DTSTART:19701215"});
    EXPECT_EQ(IcsBirthdayRecords(lines, kBerlin), QStringList());
    EXPECT_EQ(IcsAppointmentRecords(lines, kToday, kBerlin), QStringList{"15.12.0000 A"});
    // The first four lines stop right after a complete birthday summary and start, so nothing but
    // the absent END:VEVENT keeps the record out.
    EXPECT_EQ(IcsBirthdayRecords(lines.mid(0, 4), kBerlin), QStringList());
}

class IcsFile : public testing::Test {
  protected:
    // Every call writes the same path and replaces what was there. The file is closed when the
    // function returns, so the bytes are on disk before a reader opens the path.
    QString Write(const QByteArray &bytes) {
        const QString path = dir_.filePath(QStringLiteral("kalender.ics"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir dir_;
};

// UTF-8 split by folding in the middle of a character, in a file that is no valid UTF-8
// as a whole (a Windows-1252 "ä" elsewhere): both readers still show the names.
TEST_F(IcsFile, Utf8NamesInBothReaders) {
    // The fold separates the two bytes of the "ü" (C3 and BC), so lines have to be joined as bytes
    // before they are decoded; decoding each line first would spoil the name.
    const QString path = Write("BEGIN:VCALENDAR\r\nX-NOTE:M\xE4rz\r\nBEGIN:VEVENT\r\n"
                               "SUMMARY:Geburtstag von J\xC3\r\n \xBC"
                               "rgen Wei\xC3\x9F\r\n"
                               "DTSTART;VALUE=DATE:19701215\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\n"
                               "SUMMARY:Schl\xC3\xBC"
                               "sself\xC3\xA4hig\r\nLOCATION:B\xC3\xBC"
                               "ro\r\n"
                               "DTSTART:20251215T100000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    // The entry already present shows that both readers append. Each of them passes over the event
    // that belongs to the other.
    QStringList records{QStringLiteral("alt")};
    ReadIcsBirthdays(path, records);
    ReadIcsAppointments(path, kToday, records);
    EXPECT_EQ(records, (QStringList{"alt", "15.12.1970      Jürgen Weiß",
                                    "15.12.0000 10:00:00 Schlüsselfähig, Büro"}));
}

TEST_F(IcsFile, ByteOrderMarksAndLineEnds) {
    // CR, LF and CR LF alternate, and the last line has no end at all.
    const QString text = QStringLiteral("BEGIN:VCALENDAR\rBEGIN:VEVENT\nSUMMARY:Geburtstag von "
                                        "Jörg\r\nDTSTART:19701215\rEND:VEVENT\nEND:VCALENDAR");
    // size() counts UTF-16 units, hence the factor 2 for bytes. The units are in the machine's own
    // byte order, which fits the FF FE mark on a little-endian machine.
    const QByteArray utf16 =
        QByteArray("\xFF\xFE") +
        QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    for (const QByteArray &bytes : {QByteArray("\xEF\xBB\xBF") + text.toUtf8(), utf16}) {
        QStringList records;
        ReadIcsBirthdays(Write(bytes), records);
        EXPECT_EQ(records, QStringList{"15.12.1970      Jörg"});
    }
}

// An event whose search for occurrences ends at its bound is named with its file, in the
// reading's note and to the caller; the file's other events remind.
TEST_F(IcsFile, LeftOutEventIsNamedWithItsFile) {
    // The rule steps by seconds: 1,123,200 occurrences pass before 14 December begins, and the
    // 1,200,000 allowed reach into that evening. It therefore cannot be dismissed as over before
    // the day asked for.
    const QString path = Write("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:Feind\r\n"
                               "DTSTART:20251201T000000\r\nRRULE:FREQ=SECONDLY;COUNT=1200000\r\n"
                               "END:VEVENT\r\nBEGIN:VEVENT\r\nSUMMARY:Zahnarzt\r\n"
                               "DTSTART:20251215T100000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    const IcsRecords records = ReadIcsRecords(path, kToday, false, true);
    EXPECT_EQ(records.appointments, QStringList{"15.12.0000 10:00:00 Zahnarzt"});
    ASSERT_EQ(records.leftOut.size(), 1u);
    EXPECT_EQ(records.leftOut[0].file, path);
    EXPECT_EQ(records.leftOut[0].summary, QStringLiteral("Feind"));
    EXPECT_EQ(records.notes,
              QStringList{QStringLiteral("In \u201E%1\u201C wurde 1 wiederkehrender Termin "
                                         "übersprungen: \u201EFeind\u201C; seine Wiederholungen "
                                         "zu berechnen dauerte zu lange.")
                              .arg(path)});
}

TEST_F(IcsFile, UnreadableFileRaisesItsError) {
    // The list has to come out of both failed calls as it went in.
    QStringList records{QStringLiteral("alt")};
    const QString missing = dir_.filePath(QStringLiteral("fehlt.ics"));
    EXPECT_THROW(ReadIcsBirthdays(missing, records), FileError);
    EXPECT_THROW(ReadIcsAppointments(missing, kToday, records), FileError);
    EXPECT_EQ(records, QStringList{"alt"});
}

} // namespace
} // namespace wfw
