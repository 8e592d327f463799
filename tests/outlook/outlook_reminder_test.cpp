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

// A contacts file too large for the memory ended the run in "std::bad_alloc" with no
// reminder at all: it is named under the reminder now, and the other sources remind. The
// program runs under an address-space ceiling that the rest of the run fits into. The cards
// are read one at a time, so 100,000 fit under it now (they needed 1.6 KB each, now 0.7).
TEST(OutlookReminder, ContactsFileTooLargeForTheMemoryIsNamedAndTheOthersRemind) {
    if (kUnderAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer reserves more address space than any ceiling";
    for (const auto &[count, fits] : {std::pair{100000, true}, std::pair{400000, false}}) {
        SCOPED_TRACE(count);
        ProgramFolder folder;
        folder.write(QStringLiteral("Wiegenfestwacht.dat"), "14.12.1980 Herr Max Klein\r\n");
        const QString store = folder.file(QStringLiteral("pim"));
        const QString cards = store + QStringLiteral("/Kontakte/viele.vcf");
        QByteArray text;
        for (int i = 0; i < count; ++i)
            text += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:K " + QByteArray::number(i) +
                    "\r\nBDAY:1980-01-02\r\nEND:VCARD\r\n";
        text += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Heute;Erika;;;\r\nBDAY:1970-12-14\r\n"
                "END:VCARD\r\n";
        WriteBytes(cards, text);
        text.clear();
        const QMap<QString, QString> environment{
            {QStringLiteral("WIEGENFESTWACHT_PIM_DIR"), store}};
        const QStringList ceiling = {QStringLiteral("prlimit"), QStringLiteral("--as=200000000")};
        const QString reminder =
            QStringLiteral("Heute, am 14.12.2025, hat Herr Max Klein seinen 45. Geburtstag !");

        // The run without the contacts fits under the ceiling.
        const ProgramResult alone =
            folder.runWrapped(ceiling, {QStringLiteral("/g")}, QStringLiteral("2025-12-14"));
        ASSERT_EQ(alone.exitCode, 0) << alone.err.toStdString();
        ASSERT_TRUE(alone.out.contains(reminder)) << alone.out.toStdString();

        const ProgramResult run =
            folder.runWrapped(ceiling, {QStringLiteral("/o"), QStringLiteral("/g")},
                              QStringLiteral("2025-12-14"), environment);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(reminder)) << run.out.toStdString();
        EXPECT_EQ(run.out.contains(QStringLiteral("Erika Heute")), fits) << run.out.toStdString();
        EXPECT_EQ(run.err.contains(QStringLiteral("Die Datei %1 ist zu groß für den freien "
                                                  "Arbeitsspeicher; sie wurde übersprungen.")
                                       .arg(cards)),
                  !fits)
            << run.err.toStdString();
        EXPECT_FALSE((run.out + run.err).contains(QStringLiteral("alloc")))
            << run.err.toStdString();
    }
}

// A calendar file of the store beyond any size a calendar reaches is named and not read to
// its end; the store's other calendars and contacts remind as before.
TEST(OutlookReminder, CalendarFileBeyondTheLargestSizeIsNamedAndTheOthersRemind) {
    ProgramFolder folder;
    const QString store = folder.file(QStringLiteral("pim"));
    CopyTree(QStringLiteral(WFW_TEST_DATA "/store"), store);
    const QString calendar = store + QStringLiteral("/Kalender/riesig.ics");
    {
        QFile file(calendar);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize((qint64(512) << 20) + 1)); // sparse: no room taken on the disk
    }
    const ProgramResult run = folder.run({QStringLiteral("/o")}, QStringLiteral("2025-12-14"),
                                         {{QStringLiteral("WIEGENFESTWACHT_PIM_DIR"), store}});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, StoreFixtureReminder());
    EXPECT_EQ(run.err, QStringLiteral("Die Kalenderdatei \u201E%1\u201C ist größer als 512 MB und "
                                      "wurde übersprungen.\n")
                           .arg(calendar));
}

} // namespace
