// SPDX-License-Identifier: GPL-3.0-or-later
// Appointment lines: day labels, anniversary counts, one-time entries, sort and duplicates.
#include "reminder/AppointmentRules.h"

#include <gtest/gtest.h>

using namespace wfw;

namespace {
const QDate kSunday(2025, 12, 14);
} // namespace

TEST(AppointmentRules, LabelsCountsAndOneTimeEntries) {
    struct Case {
        QDate today;
        QString record;
        QString line; // empty: no line
    };
    const Case cases[] = {
        {kSunday, "14.12.0000 Weihnachtsfeier", "Heute: Weihnachtsfeier"},
        {kSunday, "15.12.2000 Hochzeitstag", "Morgen: Hochzeitstag, 25. Jahrestag"},
        {kSunday, "13.12.2007 @10.00 Arzttermin", "Gestern: 10.00 Arzttermin"},
        {kSunday, "16.12.2025 Konzert", "Übermorgen: Konzert"},
        {kSunday, "15.12.2030 Konzert", "Morgen: Konzert"},
        {kSunday, "12.12.2007 @einmalig", "Vorgestern: einmalig"},
        {kSunday, "14.12.19x0 Feier", "Heute: Feier"},
        {kSunday, "14.12.1990", "Heute:"},
        {kSunday, "14.12.1990 ", "Heute:"},
        {kSunday, "1.12.2000  Ohne Null", "Ohne Null"},
        {kSunday, "01.06.0000 Sommerfest", "Sommerfest"},
        {kSunday, "01.06.0000", ""},
        // The list file takes an entry behind blanks; it was shown as "0 eingerückt".
        {kSunday, "  14.12.0000 eingerückt", "Heute: eingerückt"},
        {kSunday, "\t13.12.2007 @eingerückt einmalig", "Gestern: eingerückt einmalig"},
        // Outer days only on Monday and Friday.
        {QDate(2025, 12, 15), "12.12.0000 Weit zurück", "Vorvorgestern: Weit zurück"},
        {QDate(2025, 12, 19), "22.12.0000 Weit voraus", "Überübermorgen: Weit voraus"},
        {QDate(2025, 12, 17), "14.12.0000 Weit zurück", ""},
        {QDate(2025, 12, 17), "20.12.0000 Weit voraus", ""},
        // Across the new year: the occurrence in the window, its year for the count.
        {QDate(2025, 12, 30), "01.01.0000 Neujahr", "Übermorgen: Neujahr"},
        {QDate(2025, 12, 30), "01.01.2026 @Sekt", "Übermorgen: Sekt"},
        {QDate(2025, 12, 30), "01.01.2026 Jubiläum", "Übermorgen: Jubiläum"},
        {QDate(2025, 12, 30), "01.01.2016 Firma", "Übermorgen: Firma, 10. Jahrestag"},
        {QDate(2026, 1, 1), "31.12.2015 Silvester", "Gestern: Silvester, 10. Jahrestag"},
        // 29 February of a recurring entry falls on 1 March without a leap day.
        {QDate(2025, 3, 1), "29.02.1972 Hochzeitstag", "Heute: Hochzeitstag, 53. Jahrestag"},
        {QDate(2024, 2, 29), "29.02.1972 Hochzeitstag", "Heute: Hochzeitstag, 52. Jahrestag"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(BuildAppointmentReminders({c.record}, c.today),
                  c.line.isEmpty() ? QStringList() : QStringList({c.line}))
            << c.record.toStdString() << " on " << c.today.toString().toStdString();
    }
}

TEST(AppointmentRules, SortedGermanIgnoringCaseWithoutDuplicates) {
    const QStringList records = {
        "16.12.0000 Konzert",
        "13.12.0000 Arzt",
        "14.12.0000 Feier",
        "14.12.0000 feier",
        "14.12.0000 Feier",
        "15.12.0000 Bäcker",
        "12.12.0000 Vorgestern",
        "14.12.0000 @09.00 Zahnarzt",
        "14.12.0000 @08.00 Frühstück",
    };
    EXPECT_EQ(BuildAppointmentReminders(records, kSunday),
              QStringList({"Gestern: Arzt", "Heute: 08.00 Frühstück", "Heute: 09.00 Zahnarzt",
                           "Heute: Feier", "Morgen: Bäcker", "Übermorgen: Konzert",
                           "Vorgestern: Vorgestern"}));
    EXPECT_TRUE(BuildAppointmentReminders({}, kSunday).isEmpty());
}
