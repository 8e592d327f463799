// The built program in terminal mode: reminder text, purge, error report, exit codes.
#include "program_run.h"

#include <gtest/gtest.h>

namespace {

const QString kRule(49, '_');

const QByteArray kBirthdays = "; Geburtstagsliste\r\n"
                              "14.12.1980 Herr Max Mustermann\r\n"
                              "12.12.1990 Frau Erika Musterfrau\r\n"
                              "16.12.2020 Jonas\r\n"
                              "02.02.1966 Herr Max Mustermann\r\n"
                              "20.12.1970 Frau Später\r\n";

const QByteArray kAppointments = "; Terminliste\r\n"
                                 "14.12.0000 Weihnachtsfeier\r\n"
                                 "15.12.2000 Hochzeitstag\r\n"
                                 "13.12.2007 @10.00 Arzttermin\r\n"
                                 "\r\n"
                                 "01.12.2025 @Abgelaufen\r\n"
                                 "12.12.2025 @Vorgestern vorbei\r\n"
                                 "24.12.0000 Christi Geburt";

} // namespace

TEST(Program, RemindsFromBothListFilesAndPurges) {
    ProgramFolder folder;
    folder.write("Wiegenfestwacht.dat", kBirthdays);
    folder.write("Termine.dat", kAppointments);
    const ProgramResult result = folder.run({"/g", "/t", "/n"}, "2025-12-14");
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QString expectedStart =
        "Geburtstage stehen an:\n" + kRule +
        "\n\n"
        "Vorgestern, am 12.12.2025, hatte Frau Erika Musterfrau ihren 35. Geburtstag !\n"
        "Heute, am 14.12.2025, hat Herr Max Mustermann seinen 45. Geburtstag !\n"
        "Übermorgen, am 16.12.2025, hat Jonas den  5. Geburtstag !\n"
        "\n\n\n"
        "Vorwarnung auf runde Geburtstage!\n\n\n"
        "Am 02.02.2026 hat Herr Max Mustermann seinen 60. Geburtstag !\n"
        "\n" +
        kRule +
        "\n\n"
        "Termine stehen an:\n" +
        kRule +
        "\n\n"
        "Gestern: 10.00 Arzttermin\n"
        "Heute: Weihnachtsfeier\n"
        "Morgen: Hochzeitstag, 25. Jahrestag\n"
        "\n\n" +
        kRule + "\n";
    EXPECT_TRUE(result.out.startsWith(expectedStart)) << result.out.toStdString();
    EXPECT_EQ(result.out.count(kRule), 4);
    EXPECT_EQ(QString::fromUtf8(folder.read("Termine.dat")), "; Terminliste\r\n"
                                                             "14.12.0000 Weihnachtsfeier\r\n"
                                                             "15.12.2000 Hochzeitstag\r\n"
                                                             "\r\n"
                                                             "24.12.0000 Christi Geburt\r\n")
        << "expired one-time entries are purged after the run";
}

TEST(Program, AppointmentsAcrossTheNewYear) {
    ProgramFolder folder;
    folder.write("Termine.dat", "01.01.0000 Neujahr\r\n01.01.2026 @Sekt\r\n01.01.2016 Firma\r\n");
    const ProgramResult result = folder.run({"/t", "/n", "/r0"}, "2025-12-30");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.out.startsWith("Termine stehen an:\n" + kRule +
                                      "\n\n"
                                      "Übermorgen: Firma, 10. Jahrestag\n"
                                      "Übermorgen: Neujahr\n"
                                      "Übermorgen: Sekt\n\n\n"))
        << result.out.toStdString();
}

TEST(Program, NothingDueShowsNothing) {
    ProgramFolder folder;
    folder.write("Wiegenfestwacht.dat", kBirthdays);
    const ProgramResult result = folder.run({"/g", "/r0"}, "2025-06-01");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
}

TEST(Program, WrongParametersReportAndAskForTheDesktop) {
    ProgramFolder folder;
    const ProgramResult result = folder.run({"g", "/x", "/t"}, "2025-12-14");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(result.err.startsWith("Fehler beim Programmaufruf:\n\n"
                                      "Parameter müssen mit \"/\" beginnen!\n"
                                      "falscher Parameter, nur /o /g /t /n /r /i zulässig!\n"
                                      "Datei " +
                                      folder.path() + "/Termine.dat nicht gefunden!\n"))
        << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("grafische Arbeitsoberfläche")) << result.err.toStdString();

    const ProgramResult noStore = folder.run({"/o"}, "2025-12-14");
    EXPECT_EQ(noStore.exitCode, 2);
    EXPECT_TRUE(noStore.err.contains("\nOutlook nicht oder unkorrekt installiert!\n"))
        << "no contact and calendar store: " << noStore.err.toStdString();

    const ProgramResult noParameters = folder.run({}, "2025-12-14");
    EXPECT_EQ(noParameters.exitCode, 2);
    EXPECT_FALSE(noParameters.err.contains("Fehler")) << "no parameters: no error report";
}

TEST(Program, UnreadableListFileIsReportedNotCrashed) {
    ProgramFolder folder;
    folder.write("Wiegenfestwacht.dat", "14.12.1980 Herr X\r\n");
    folder.write("Termine.dat", "01.12.2025 @Abgelaufen\r\n");
    // A list file whose reading fails (even for root): the process memory file gives EIO.
    QFile::remove(folder.file("Wiegenfestwacht.dat"));
    ASSERT_TRUE(QFile::link("/proc/self/mem", folder.file("Wiegenfestwacht.dat")));
    const ProgramResult result = folder.run({"/g", "/t", "/n"}, "2025-12-14");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("Wiegenfestwacht.dat")) << result.err.toStdString();
    EXPECT_EQ(folder.read("Termine.dat"), "") << "the purge still ran";
}
