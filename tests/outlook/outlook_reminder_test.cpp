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
    EXPECT_EQ(run.out, StoreFixtureReminder());
}

} // namespace
