// SPDX-License-Identifier: GPL-3.0-or-later
// The built program in terminal mode reminds of the birthdays and appointments of a
// calendar file given with /i+: (on a fixed day: Sunday, 14 December 2025).
#include "program_run.h"
#include "sanitizer.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(IcsProgram, RemindsOfTheCalendarFileInTheTerminal) {
    ProgramFolder folder;
    const QString calendar = folder.file(QStringLiteral("mein kalender.ics"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(WFW_TEST_DATA "/ics/icalendar-mixed.ics"), calendar));

    const ProgramResult run = folder.run({QStringLiteral("/i+:") + calendar, "/n"}, "2025-12-14");

    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.toStdString(), R"(Geburtstage stehen an:
_________________________________________________

Übermorgen, am 16.12.2025, hat      Anna Schäfer den 40. Geburtstag !

_________________________________________________

Termine stehen an:
_________________________________________________

Gestern: 20:00:00 Kino, Dauer: 02:15 min
Heute: 11:00:00, Sporthalle
Heute: 22:00:00 Nachtschicht, Dauer: 01:00 min
Morgen: 10:00:00 Videokonferenz, Dauer: 01:30 min
Übermorgen: 08:30:00 Abteilungsrunde, Dauer: 00:30 min
Übermorgen: 14:00:00 Telefonat Boston, Dauer: 00:45 min
Übermorgen: 19:30:00 Stammtisch, Gasthaus Krone, Marktplatz


_________________________________________________
Wiegenfestwacht wünscht Ihnen einen schönen Tag!
)");
}

// With /i- the birthday events stay out, and so does every birthday sentence.
TEST(IcsProgram, MinusLeavesTheBirthdaysOut) {
    ProgramFolder folder;
    const QString calendar = folder.file(QStringLiteral("k.ics"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(WFW_TEST_DATA "/ics/khal-birthday.ics"), calendar));

    const ProgramResult plus = folder.run({QStringLiteral("/i+:") + calendar, "/n"}, "2025-12-14");
    EXPECT_EQ(plus.exitCode, 0) << plus.err.toStdString();
    EXPECT_TRUE(plus.out.contains(QStringLiteral("Morgen, am 15.12.2025, hat      Jürgen Müller "
                                                 "den 55. Geburtstag !")))
        << plus.out.toStdString();

    const ProgramResult minus = folder.run({QStringLiteral("/i-:") + calendar, "/n"}, "2025-12-14");
    EXPECT_EQ(minus.exitCode, 0) << minus.err.toStdString();
    EXPECT_EQ(minus.out, QString()) << minus.out.toStdString();
}

// A file of hundreds of hostile rules: the events the reading's budget left out are named
// under the reminder, the first few by summary, and the file's other appointments are
// reminded of.
TEST(IcsProgram, RepeatingEventsBeyondTheBudgetAreNamed) {
    ProgramFolder folder;
    QByteArray calendar = "BEGIN:VCALENDAR\r\n";
    for (int i = 0; i < 300; ++i)
        calendar += "BEGIN:VEVENT\r\nSUMMARY:Regel " + QByteArray::number(i) +
                    "\r\nDTSTART:20251201T000000\r\nRRULE:FREQ=SECONDLY;COUNT=1200000\r\n"
                    "END:VEVENT\r\n";
    calendar += "BEGIN:VEVENT\r\nSUMMARY:Zahnarzt\r\nDTSTART;TZID=Europe/Berlin:20251215T100000"
                "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    folder.write(QStringLiteral("regeln.ics"), calendar);
    const ProgramResult run = folder.run(
        {QStringLiteral("/i-:") + folder.file(QStringLiteral("regeln.ics")), "/n"}, "2025-12-14");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Morgen: 10:00:00 Zahnarzt")))
        << run.out.toStdString();
    EXPECT_EQ(run.err,
              QStringLiteral("In \u201E%1\u201C wurden 300 wiederkehrende Termine übersprungen: "
                             "\u201ERegel 0\u201C, \u201ERegel 1\u201C, \u201ERegel 2\u201C und "
                             "297 weitere; ihre Wiederholungen zu berechnen dauerte zu lange.\n")
                  .arg(folder.file(QStringLiteral("regeln.ics"))));

    // The check of the lists names each of them by its summary.
    const ProgramResult check = folder.run(
        {QStringLiteral("/i-:") + folder.file(QStringLiteral("regeln.ics")), "/p"}, "2025-12-14");
    EXPECT_EQ(check.exitCode, 1) << check.err.toStdString();
    const QString where = folder.file(QStringLiteral("regeln.ics")) +
                          QStringLiteral(": Wiederholungen zu aufwendig, übergangen: Regel ");
    EXPECT_TRUE(check.out.startsWith(where + QStringLiteral("0\n"))) << check.out.toStdString();
    EXPECT_EQ(check.out.count(where), 300) << "one line each";
    EXPECT_EQ(check.out.count(QLatin1Char('\n')), 300);
    EXPECT_FALSE(check.out.contains(QStringLiteral("Zahnarzt")));
}

// A calendar file is read a piece at a time: one of a million events, which the whole-file
// reading held several times over and which ended under this ceiling in "passt nicht in den
// freien Arbeitsspeicher", reminds of its event of today beside the list files' reminders.
TEST(IcsProgram, LargeCalendarFileIsReadInLittleMemory) {
    if (kUnderAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer reserves more address space than any ceiling";
    ProgramFolder folder;
    folder.write(QStringLiteral("Wiegenfestwacht.dat"), "14.12.1980 Herr Max Klein\r\n");
    folder.write(QStringLiteral("Termine.dat"), "15.12.2025 Zahnarzt\r\n");
    const QString calendar = folder.file(QStringLiteral("gross.ics"));
    {
        QFile file(calendar);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BEGIN:VCALENDAR\r\n");
        QByteArray events;
        for (int i = 0; i < 1000000; ++i) {
            events += "BEGIN:VEVENT\r\nUID:e" + QByteArray::number(i) +
                      "\r\nDTSTART:20200101T100000\r\nSUMMARY:Vorbei\r\nEND:VEVENT\r\n";
            if (events.size() > (1 << 20)) {
                ASSERT_EQ(file.write(events), events.size());
                events.clear();
            }
        }
        events += "BEGIN:VEVENT\r\nUID:heute\r\nDTSTART:20251214T100000\r\nSUMMARY:Treffen\r\n"
                  "END:VEVENT\r\nEND:VCALENDAR\r\n";
        ASSERT_EQ(file.write(events), events.size());
    }
    const ProgramResult run =
        folder.runWrapped({QStringLiteral("prlimit"), QStringLiteral("--as=300000000")},
                          {QStringLiteral("/g"), QStringLiteral("/t"), QStringLiteral("/n"),
                           QStringLiteral("/i+:") + calendar},
                          QStringLiteral("2025-12-14"));
    QFile::remove(calendar);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());
    for (const QString &reminder :
         {QStringLiteral("Heute, am 14.12.2025, hat Herr Max Klein seinen 45. Geburtstag !"),
          QStringLiteral("Morgen: Zahnarzt"), QStringLiteral("Heute: 10:00:00 Treffen")})
        EXPECT_TRUE(run.out.contains(reminder)) << reminder.toStdString();
}

// A calendar file beyond any size a calendar reaches is not read to its end (a sparse file of
// 100 GB held the reminder for minutes): it is named under the reminder, and the other
// sources remind.
TEST(IcsProgram, CalendarFileBeyondTheLargestSizeIsNamedAndPassedOver) {
    ProgramFolder folder;
    folder.write(QStringLiteral("Wiegenfestwacht.dat"), "14.12.1980 Herr Max Klein\r\n");
    const QString calendar = folder.file(QStringLiteral("riesig.ics"));
    {
        QFile file(calendar);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize((qint64(512) << 20) + 1)); // sparse: no room taken on the disk
    }
    const ProgramResult run =
        folder.run({QStringLiteral("/g"), QStringLiteral("/n"), QStringLiteral("/i-:") + calendar},
                   QStringLiteral("2025-12-14"));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.toStdString(), R"(Geburtstage stehen an:
_________________________________________________

Heute, am 14.12.2025, hat Herr Max Klein seinen 45. Geburtstag !

_________________________________________________


_________________________________________________
Wiegenfestwacht wünscht Ihnen einen schönen Tag!
)");
    EXPECT_EQ(run.err, QStringLiteral("Die Kalenderdatei \u201E%1\u201C ist größer als 512 MB und "
                                      "wurde übersprungen.\n")
                           .arg(calendar));
}

} // namespace
