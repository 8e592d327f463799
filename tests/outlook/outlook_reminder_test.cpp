// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program with /o: the reminder in the terminal from a store on a fixed day.
#include "program_run.h"
#include "sanitizer.h"
#include "test_text.h"

#include <QFile>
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

// A folder with contact and calendar files reminds of both; a contact with a formatted name
// alone is named by it (it was "hat        den 55. Geburtstag !").
TEST(OutlookReminder, FolderOfContactsAndEventsRemindsOfBothAndNamesContactsWithoutNameParts) {
    ProgramFolder folder;
    const QString store = folder.file(QStringLiteral("pim"));
    WriteBytes(store + QStringLiteral("/Privat/lutz.vcf"),
               "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Lutz Durstig\r\nBDAY:1970-12-14\r\n"
               "END:VCARD\r\n");
    ASSERT_TRUE(QFile::copy(QStringLiteral(WFW_TEST_DATA "/store/Kalender/zahnarzt.ics"),
                            store + QStringLiteral("/Privat/zahnarzt.ics")));
    const ProgramResult run = folder.run({QStringLiteral("/o")}, QStringLiteral("2025-12-14"),
                                         {{QStringLiteral("WIEGENFESTWACHT_PIM_DIR"), store}});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());
    EXPECT_TRUE(run.out.contains(
        QStringLiteral("Heute, am 14.12.2025, hat      Lutz Durstig den 55. Geburtstag !\n")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(
        QStringLiteral("Morgen: 10:30:00 Zahnarzt, Praxis Dr. Weh, Dauer: 45 min")))
        << run.out.toStdString();
}

// A contacts file of a million small cards needed 0.7 KB a card and ended in
// "std::bad_alloc" under the ceiling; its cards are now read as a stream and none is kept,
// so it reminds under the same ceiling as the run without it. A file whose one line does not
// fit into the memory is named under the reminder, and the other sources remind.
TEST(OutlookReminder, ContactFilesRemindWithFlatMemoryAndOneTooLargeIsNamed) {
    if (kUnderAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer reserves more address space than any ceiling";
    const QByteArray erika =
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Heute;Erika;;;\r\nBDAY:1970-12-14\r\nEND:VCARD\r\n";
    const QString reminder =
        QStringLiteral("Heute, am 14.12.2025, hat Herr Max Klein seinen 45. Geburtstag !");
    const QStringList ceiling = {QStringLiteral("prlimit"), QStringLiteral("--as=200000000")};
    for (const bool endlessLine : {false, true}) {
        SCOPED_TRACE(endlessLine ? "one line larger than the memory" : "a million cards");
        ProgramFolder folder;
        folder.write(QStringLiteral("Wiegenfestwacht.dat"), "14.12.1980 Herr Max Klein\r\n");
        const QString store = folder.file(QStringLiteral("pim"));
        const QString cards = store + QStringLiteral("/Kontakte/a-viele.vcf");
        if (endlessLine) {
            // 300 MB of one line. (Not a sparse file: its NUL bytes would be line breaks.)
            WriteBytes(cards, "BEGIN:VCARD\r\nPHOTO:");
            QFile file(cards);
            ASSERT_TRUE(file.open(QIODevice::Append));
            const QByteArray block(1 << 20, 'A');
            for (int i = 0; i < 300; ++i)
                ASSERT_EQ(file.write(block), block.size());
            file.close();
            WriteBytes(store + QStringLiteral("/Kontakte/b-erika.vcf"), erika);
        } else {
            QByteArray text;
            for (int i = 0; i < 1000000; ++i)
                text += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:K " + QByteArray::number(i) +
                        "\r\nBDAY:1980-01-02\r\nEND:VCARD\r\n";
            WriteBytes(cards, text + erika);
        }

        // The run without the contacts fits under the ceiling.
        const ProgramResult alone =
            folder.runWrapped(ceiling, {QStringLiteral("/g")}, QStringLiteral("2025-12-14"));
        ASSERT_EQ(alone.exitCode, 0) << alone.err.toStdString();
        ASSERT_TRUE(alone.out.contains(reminder)) << alone.out.toStdString();

        const ProgramResult run = folder.runWrapped(
            ceiling, {QStringLiteral("/o"), QStringLiteral("/g")}, QStringLiteral("2025-12-14"),
            {{QStringLiteral("WIEGENFESTWACHT_PIM_DIR"), store}});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(reminder)) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("Erika Heute den 55. Geburtstag")))
            << run.out.toStdString();
        EXPECT_EQ(run.err.contains(QStringLiteral("Die Datei %1 ist zu groß für den freien "
                                                  "Arbeitsspeicher; sie wurde übersprungen.")
                                       .arg(cards)),
                  endlessLine)
            << run.err.toStdString();
        EXPECT_FALSE((run.out + run.err).contains(QStringLiteral("alloc")))
            << run.err.toStdString();
    }
}

// A calendar or card file of the store beyond any size one reaches is named and not read to
// its end; the store's other calendars and contacts remind as before.
TEST(OutlookReminder, CalendarAndCardFilesBeyondTheLargestSizeAreNamedAndTheOthersRemind) {
    ProgramFolder folder;
    const QString store = folder.file(QStringLiteral("pim"));
    CopyTree(QStringLiteral(WFW_TEST_DATA "/store"), store);
    const QString calendar = store + QStringLiteral("/Kalender/riesig.ics");
    const QString cards = store + QStringLiteral("/Archiv/Adressen/riesig.vcf");
    for (const QString &path : {calendar, cards}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize((qint64(512) << 20) + 1)); // sparse: no room taken on the disk
    }
    const ProgramResult run = folder.run({QStringLiteral("/o")}, QStringLiteral("2025-12-14"),
                                         {{QStringLiteral("WIEGENFESTWACHT_PIM_DIR"), store}});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, StoreFixtureReminder());
    EXPECT_EQ(run.err, QStringLiteral("Die Kontaktdatei \u201E%1\u201C ist größer als 512 MB und "
                                      "wurde übersprungen.\n"
                                      "Die Kalenderdatei \u201E%2\u201C ist größer als 512 MB und "
                                      "wurde übersprungen.\n")
                           .arg(cards, calendar));
}

} // namespace
