// The built program in terminal mode reminds of the birthdays and appointments of a
// calendar file given with /i+: (faketime fixes the day: Sunday, 14 December 2025).
#include "program_run.h"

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

} // namespace
