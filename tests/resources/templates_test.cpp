// SPDX-License-Identifier: GPL-3.0-or-later
// The list-file templates compiled into the program.
#include "Resources.h"
#include "sources/ListFiles.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace wfw;

TEST(Templates, BirthdayTemplateHoldsItsExamplesAndEntries) {
    const QStringList lines = ResourceTextLines("TEXT", "GEBDATA");
    // Also guards first() and last(), which must not be called on an empty list.
    ASSERT_EQ(lines.size(), 28);
    EXPECT_EQ(lines.first(), "; Geburtstagsliste");
    EXPECT_EQ(lines.last(), "; Hier können eigene Einträge stehen");
    for (const char *line : {"; 29.03.1943 Herr Max Mustermann",
                             "; 01.04.1977 Frau Dr. Mathilde Ivonne Ahnungslos-Eingebildet",
                             "; Arbeitskollegen", "; Freunde"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
    // Of the 28 lines only these three come out as entries. The examples checked above, such as
    // Max Mustermann, begin with a semicolon and must not appear among them.
    EXPECT_EQ(BirthdayEntries(lines),
              QStringList({"29.02.1972 Herr Dieter Eifrig", "03.05.1980 Frau Erika Fleißig",
                           "05.11.1979 Herr Lutz Durstig"}));
}

TEST(Templates, AppointmentTemplateHoldsItsExamplesAndEntries) {
    const QStringList lines = ResourceTextLines("TEXT", "TERMDATA");
    ASSERT_EQ(lines.size(), 41);
    EXPECT_EQ(lines.first(), "; Terminliste");
    EXPECT_EQ(lines.last(), "; Hier können eigene Einträge stehen");
    for (const char *line :
         {"; 29.03.1943 Hochzeitstag", "; 11.11.0000 11.11 Uhr - Karnevalsauftakt",
          "; 27.05.2007 @10.00 Uhr - Arzttermin", "; wiederkehrende Termine",
          "; einmalige Termine"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
    QStringList entries;
    for (const QString &line : lines) {
        // Trimming serves only the test for blank lines and comments. The line is added as it
        // stands, so stray spaces in the template would show up in the comparison below.
        if (!line.trimmed().isEmpty() && !line.trimmed().startsWith(';'))
            entries.append(line);
    }
    // The purge below may drop just one of the 41 lines, leaving 40. The wedding day of 29.02.1972
    // therefore has to stay, although its year is long past too.
    EXPECT_EQ(entries, QStringList({"01.05.0000 Kampftag", "24.12.0000 Christi Geburt",
                                    "29.02.1972 Hochzeitstag", "05.03.2007 @10.00 Arzttermin"}));
    // The one-time example lies long past and goes with the first purge.
    EXPECT_EQ(PurgeLines(lines, QDate(2025, 12, 14)).size(), 40);
}
