// The whole program with /o: the reminder in the terminal from a store on a fixed day.
#include "program_run.h"
#include "test_text.h"

#include <gtest/gtest.h>

namespace {

TEST(OutlookReminder, ShowsBirthdaysAndAppointmentsOfTheStore) {
    ProgramFolder folder;
    const QString store = folder.file(QStringLiteral("pim"));
    CopyTree(QStringLiteral(WFW_TEST_DATA "/store"), store);
    const ProgramResult run = folder.run({QStringLiteral("/o")}, QStringLiteral("2025-12-14"),
                                         {{QStringLiteral("WIEGENFESTWACHT_PIM_DIR"), store}});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();

    const QString rule(49, QLatin1Char('_'));
    const QString expected =
        QStringLiteral("Geburtstage stehen an:\n") + rule + QStringLiteral("\n\n") +
        QStringLiteral("Gestern, am 13.12.2025, hatte Herr Otto Alt seinen 85. Geburtstag !\n"
                       "Heute, am 14.12.2025, hat Herr Max Mustermann seinen 45. Geburtstag !\n"
                       "Morgen, am 15.12.2025, hat Frau Erna Alt Geburtstag !\n\n") +
        rule + QStringLiteral("\n\nTermine stehen an:\n") + rule + QStringLiteral("\n\n") +
        QStringLiteral("Morgen: 09:00:00 Teamrunde, Dauer: 30 min\n"
                       "Morgen: 10:30:00 Zahnarzt, Praxis Dr. Weh, Dauer: 45 min\n"
                       "Übermorgen:  Kino, Dauer: 120 min\n"
                       "Übermorgen: Betriebsausflug\n\n\n") +
        rule + QStringLiteral("\nWiegenfestwacht wünscht Ihnen einen schönen Tag!\n");
    EXPECT_EQ(run.out, expected);
}

} // namespace
