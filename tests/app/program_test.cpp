// The built program in terminal mode: reminder text, purge, error report, exit codes.
#include "program_run.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
                                      "falscher Parameter, nur /o /g /t /n /r /i /e zulässig!\n"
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

TEST(Program, OneUnreadableStoreFileHidesNothingElse) {
    ProgramFolder folder;
    const QString store = folder.file("pim");
    ASSERT_TRUE(QDir().mkpath(store + "/Kontakte"));
    ASSERT_TRUE(QDir().mkpath(store + "/Kalender"));
    folder.write("pim/Kontakte/max.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Mustermann;Max\r\n"
                                         "FN:Max Mustermann\r\nBDAY:1980-12-14\r\n"
                                         "END:VCARD\r\n");
    folder.write("pim/Kalender/team.ics",
                 "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20251215\r\n"
                 "SUMMARY:Teamtag\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    // A card and a calendar whose reading fails, also for root: the process memory file.
    ASSERT_TRUE(QFile::link("/proc/self/mem", store + "/Kontakte/kaputt.vcf"));
    ASSERT_TRUE(QFile::link("/proc/self/mem", store + "/Kalender/kaputt.ics"));
    const ProgramResult result =
        folder.run({"/o", "/n"}, "2025-12-14", {{"WIEGENFESTWACHT_PIM_DIR", store}});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains("Max Mustermann")) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains("Teamtag")) << result.out.toStdString();
    // Each skipped file is named once, on standard error.
    for (const char *name : {"/Kontakte/kaputt.vcf", "/Kalender/kaputt.ics"}) {
        EXPECT_EQ(result.err.count(store + name), 1) << result.err.toStdString();
        EXPECT_FALSE(result.out.contains(name)) << result.out.toStdString();
    }
    EXPECT_TRUE(result.err.contains("übersprungen")) << result.err.toStdString();
}

TEST(Program, PurgeLeavesAFileItCannotGiveBackToItsOwner) {
    // Termine.dat of another user of the group, writable for the group: a purge run by a
    // second user could only give the new file to itself.
    ProgramFolder folder;
    folder.write("Termine.dat", "01.12.2025 @Abgelaufen\r\n15.12.2025 Zahnarzt\r\n");
    const QByteArray name = QFile::encodeName(folder.file("Termine.dat"));
    ASSERT_EQ(chown(name.constData(), 4001, 4002), 0) << "runs as root";
    ASSERT_EQ(chmod(name.constData(), 0664), 0);
    const ProgramResult result = folder.runAs(4003, 4002, {"/t", "/n"}, "2025-12-14");
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("bleibt unverändert")) << result.err.toStdString();
    EXPECT_EQ(folder.read("Termine.dat"), "01.12.2025 @Abgelaufen\r\n15.12.2025 Zahnarzt\r\n");
    struct stat info {};
    ASSERT_EQ(stat(name.constData(), &info), 0);
    EXPECT_EQ(info.st_uid, 4001u);
    EXPECT_EQ(info.st_gid, 4002u);
}

TEST(Program, ControlCharactersOfOutsideTextNeverReachTheTerminal) {
    ProgramFolder folder;
    // A name that would switch the terminal to its other screen and ring its bell.
    folder.write("Wiegenfestwacht.dat", "14.12.1980 Herr Max\x1b[?1049h\x07 Mustermann\x7f\r\n");
    folder.write("kalender.ics",
                 "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20251214T100000\r\n"
                 "SUMMARY:Treffen\x1b]0;Titel\x07\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    const ProgramResult result =
        folder.run({"/g", "/n", "/i-:" + folder.file("kalender.ics")}, "2025-12-14");
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    for (const QChar control : {QChar(0x1b), QChar(0x07), QChar(0x7f)})
        EXPECT_FALSE(result.out.contains(control)) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("Herr Max␛[?1049h␇ Mustermann␡")))
        << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("Treffen␛]0;Titel")))
        << result.out.toStdString();
}

TEST(Program, IcsFileWhoseNameIsNoUtf8IsFound) {
    ProgramFolder folder;
    // "Kalender" with a Latin-1 "ä" in its name: bytes that are no UTF-8.
    const QByteArray name = QFile::encodeName(folder.path()) + "/Kalender\xE4.ics";
    {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const QByteArray ics = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20251214T100000\r\n"
                               "SUMMARY:Treffen\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        ASSERT_EQ(::write(fd, ics.constData(), size_t(ics.size())), ics.size());
        ::close(fd);
    }
    const ProgramResult result =
        folder.runSpelled("/n /i-:" + folder.path() + "/Kalender\\344.ics", "2025-12-14");
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains("Heute: 10:00:00 Treffen"))
        << result.out.toStdString() << result.err.toStdString();
    ::unlink(name.constData()); // a name Qt cannot spell, so its folder can go
}

TEST(Program, TerminalReminderLoadsNoWindowOrSoundLibrary) {
    ProgramFolder folder;
    folder.write("Wiegenfestwacht.dat", kBirthdays);
    folder.write("Termine.dat", kAppointments);
    // The dynamic loader names every library it loads, the program's parts among them.
    const ProgramResult result =
        folder.run({"/g", "/t", "/n"}, "2025-12-14", {{"LD_DEBUG", "libs"}});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.out.contains("Geburtstage stehen an:")) << result.out.toStdString();
    ASSERT_TRUE(result.err.contains("libQt6Core.so")) << "the loader did not report";
    for (const char *library :
         {"libQt6Widgets", "libQt6Gui", "libQt6PrintSupport", "libQt6Network", "libasound",
          "libsndfile", "libxcb", "wiegenfestwacht-fenster.so", "wiegenfestwacht-klang.so"})
        EXPECT_FALSE(result.err.contains(QLatin1String(library))) << library;
}

TEST(Program, WithoutItsWindowPartTheProgramStillRemindsInTheTerminal) {
    ProgramFolder folder;
    folder.write("Wiegenfestwacht.dat", kBirthdays);
    ASSERT_TRUE(QFile::remove(folder.file("wiegenfestwacht-fenster.so")));
    // A display is there (as Qt's platform names one), but the windows cannot be opened.
    const ProgramResult result =
        folder.run({"/g", "/n"}, "2025-12-14", {{"QT_QPA_PLATFORM", "offscreen"}});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.err.contains("Der Programmteil " + folder.path() +
                                    "/wiegenfestwacht-fenster.so fehlt"))
        << result.err.toStdString();
    EXPECT_TRUE(result.out.contains("hat Herr Max Mustermann seinen 45. Geburtstag !"))
        << result.out.toStdString();
}
