// SPDX-License-Identifier: GPL-3.0-or-later
// The built program in terminal mode: reminder text, purge, error report, exit codes.
#include "program_run.h"
#include "sanitizer.h"
#include "test_files.h"

#include "common/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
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
                                      "falscher Parameter, nur /o /g /t /n /r /i /e /p zulässig!\n"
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

TEST(Program, PurgeOfAnotherUsersFileLeavesItTheirs) {
    // Termine.dat of another user of the group, writable for the group: purged in place by a
    // second user, it stays the first user's.
    ProgramFolder folder;
    folder.write("Termine.dat", "01.12.2025 @Abgelaufen\r\n15.12.2025 Zahnarzt\r\n");
    const QByteArray name = QFile::encodeName(folder.file("Termine.dat"));
    ASSERT_EQ(chown(name.constData(), 4001, 4002), 0) << "runs as root";
    ASSERT_EQ(chmod(name.constData(), 0664), 0);
    const ProgramResult result = folder.runAs(4003, 4002, {"/t", "/n"}, "2025-12-14");
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(folder.read("Termine.dat"), "15.12.2025 Zahnarzt\r\n");
    struct stat info {};
    ASSERT_EQ(stat(name.constData(), &info), 0);
    EXPECT_EQ(info.st_uid, 4001u);
    EXPECT_EQ(info.st_gid, 4002u);
    EXPECT_EQ(info.st_mode & 07777, 0664u);
    EXPECT_FALSE(QFile::exists(folder.file(".Termine.dat.wiederherstellen")));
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

TEST(Program, TerminalReminderFromTheListsLoadsNoWindowSoundOrCalendarLibrary) {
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
          "libsndfile", "libxcb", "libQt6Pdf", "libical", "wiegenfestwacht-fenster.so",
          "wiegenfestwacht-hilfe.so", "wiegenfestwacht-klang.so"})
        EXPECT_FALSE(result.err.contains(QLatin1String(library))) << library;
}

TEST(Program, CalendarLibraryThatDoesNotFitIsNamedAndTheListsRemindWithoutIt) {
    ProgramFolder folder;
    folder.write("Wiegenfestwacht.dat", kBirthdays);
    // A weekly meeting: its repetition is what libical is needed for.
    folder.write("kalender.ics", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20251207T100000\r\n"
                                 "RRULE:FREQ=WEEKLY\r\nSUMMARY:Treffen\r\nEND:VEVENT\r\n"
                                 "END:VCALENDAR\r\n");
    // In libical's place a library of another kind (the zlib this test links through Qt),
    // found first on the search path.
    QFile maps("/proc/self/maps");
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QString mapped = QString::fromUtf8(maps.readAll());
    const qsizetype at = mapped.indexOf(QLatin1String("/libz.so"));
    ASSERT_GE(at, 0) << "no zlib mapped";
    const qsizetype from = mapped.lastIndexOf(QLatin1Char(' '), at) + 1;
    const QString zlib = mapped.mid(from, mapped.indexOf(QLatin1Char('\n'), at) - from);
    ASSERT_TRUE(QDir().mkpath(folder.file("fremd")));
    ASSERT_TRUE(QFile::copy(zlib, folder.file("fremd/" WFW_ICAL_SONAME)));
    const QMap<QString, QString> search{{"LD_LIBRARY_PATH", folder.file("fremd")}};

    const ProgramResult lists = folder.run({"/g", "/n"}, "2025-12-14", search);
    EXPECT_EQ(lists.exitCode, 0) << lists.err.toStdString();
    EXPECT_TRUE(lists.out.contains("hat Herr Max Mustermann seinen 45. Geburtstag !"))
        << lists.out.toStdString();

    // With the calendar too: the calendar is named under the reminder, the birthday reminds.
    const QStringList both{"/g", "/n", "/i-:" + folder.file("kalender.ics")};
    const ProgramResult calendar = folder.run(both, "2025-12-14", search);
    EXPECT_EQ(calendar.exitCode, 0) << calendar.err.toStdString();
    EXPECT_TRUE(
        calendar.err.contains("Kalender lassen sich nicht lesen: Die Bibliothek " WFW_ICAL_SONAME
                              " passt nicht, ihr fehlt icalparser_parse_string."))
        << calendar.err.toStdString();
    EXPECT_TRUE(calendar.out.contains("hat Herr Max Mustermann seinen 45. Geburtstag !"))
        << calendar.out.toStdString();
    EXPECT_FALSE(calendar.out.contains("Treffen")) << calendar.out.toStdString();
    // With the library in place the same run reminds of the meeting too.
    const ProgramResult read = folder.run(both, "2025-12-14");
    EXPECT_TRUE(read.out.contains("hat Herr Max Mustermann seinen 45. Geburtstag !") &&
                read.out.contains("Heute: 10:00:00 Treffen"))
        << read.out.toStdString();
    EXPECT_TRUE(read.out.contains("Heute: 10:00:00 Treffen")) << read.out.toStdString();
}

TEST(Program, WindowPartLinksNoSoundPdfOrNetworkLibrary) {
    // The chime and the help's PDF view are parts of their own: the windows open without the
    // sound libraries, and are painted before the PDF libraries are loaded. The channel to a
    // window already open needs no network library (which brings Kerberos along).
    QProcess readelf;
    readelf.start("readelf", {"-d", WFW_BIN_DIR "/wiegenfestwacht-fenster.so"});
    ASSERT_TRUE(readelf.waitForFinished());
    const QString needed = QString::fromUtf8(readelf.readAllStandardOutput());
    ASSERT_TRUE(needed.contains("libQt6Widgets")) << needed.toStdString();
    for (const char *library : {"libasound", "libsndfile", "libFLAC", "libvorbis", "libopus",
                                "libQt6Pdf", "libQt6Network", "libgssapi"})
        EXPECT_FALSE(needed.contains(QLatin1String(library))) << library;
}

TEST(Program, WithoutItsWindowPartTheProgramStillRemindsInTheTerminal) {
    // The part missing, or a file in its place that is none.
    for (const bool broken : {false, true}) {
        ProgramFolder folder;
        folder.write("Wiegenfestwacht.dat", kBirthdays);
        ASSERT_TRUE(QFile::remove(folder.file("wiegenfestwacht-fenster.so")));
        if (broken)
            folder.write("wiegenfestwacht-fenster.so", "kein Programmteil");
        // A display is there (as Qt's platform names one), but the windows cannot be opened.
        const ProgramResult result =
            folder.run({"/g", "/n"}, "2025-12-14", {{"QT_QPA_PLATFORM", "offscreen"}});
        EXPECT_EQ(result.exitCode, 0);
        const QString part = folder.path() + "/wiegenfestwacht-fenster.so";
        EXPECT_TRUE(result.err.contains(broken ? "Der Programmteil " + part +
                                                     " lässt sich nicht laden: Die Datei ist "
                                                     "keine passende Programmbibliothek."
                                               : "Der Programmteil " + part + " fehlt."))
            << result.err.toStdString();
        EXPECT_TRUE(result.out.contains("hat Herr Max Mustermann seinen 45. Geburtstag !"))
            << result.out.toStdString();
    }
}

namespace {

// Runs a shell command; its exit code.
int Shell(const QString &command) {
    QProcess shell;
    shell.start("bash", {"-c", command});
    shell.waitForFinished(60000);
    return shell.exitStatus() == QProcess::NormalExit ? shell.exitCode() : -1;
}

QString Quoted(const QString &text) {
    return "'" + QString(text).replace("'", "'\\''") + "'";
}

} // namespace

TEST(Program, PurgeKeepsTheFileALateWriterHoldsWithItsLinksAndAttributes) {
    // A writer opened the file before the run and writes after it; a hard link and an
    // extended attribute of the user's are on the file.
    ProgramFolder folder;
    folder.write("Termine.dat", kAppointments);
    const QString path = folder.file("Termine.dat");
    ASSERT_TRUE(QFile::link(path, folder.file("Verknüpfung.dat")));
    ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                     QFile::encodeName(folder.file("Zweitname.dat")).constData()),
              0);
    ASSERT_EQ(Shell("setfattr -n user.herkunft -v Kalender " + Quoted(path)), 0)
        << "the folder's file system keeps user attributes";
    const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND);
    ASSERT_GE(writer, 0);
    const ProgramResult result = folder.run({"/t", "/n"}, "2025-12-14");
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QByteArray late = "21.05.2026 @neu\r\n";
    ASSERT_EQ(::write(writer, late.constData(), size_t(late.size())), late.size());
    ::close(writer);
    const QByteArray purged = "; Terminliste\r\n"
                              "14.12.0000 Weihnachtsfeier\r\n"
                              "15.12.2000 Hochzeitstag\r\n"
                              "\r\n"
                              "24.12.0000 Christi Geburt\r\n";
    EXPECT_EQ(folder.read("Termine.dat"), purged + late);
    EXPECT_EQ(folder.read("Zweitname.dat"), purged + late) << "the hard link stays one file";
    QProcess attributes;
    attributes.start("getfattr", {"--only-values", "-n", "user.herkunft", path});
    attributes.waitForFinished();
    EXPECT_EQ(attributes.readAllStandardOutput(), "Kalender");
    // A link the user made to the file is read and purged through.
    QFile::remove(path);
    folder.write("Zweitname.dat", kAppointments);
    ASSERT_TRUE(QFile::link(folder.file("Zweitname.dat"), path));
    EXPECT_EQ(folder.run({"/t", "/n"}, "2025-12-14").exitCode, 0);
    EXPECT_EQ(folder.read("Zweitname.dat"), purged);
    EXPECT_TRUE(QFileInfo(path).isSymLink());
}

namespace {

// An appointment list of about the given size whose every fourth line expired on 14 December
// 2025, and the same list purged.
std::pair<QByteArray, QByteArray> ListAndPurgedList(qsizetype size) {
    QByteArray old;
    QByteArray purged;
    for (int i = 0; old.size() < size; ++i) {
        const QByteArray kept = "24.12.0000 Weihnachten, Zeile " + QByteArray::number(i) + "\r\n";
        const QByteArray expired = "01.12.2025 @abgelaufen " + QByteArray::number(i) + "\r\n";
        old += kept + (i % 4 == 0 ? expired : QByteArray());
        purged += kept;
    }
    return {old, purged};
}

// A run of /t on 14 December 2025 whose rewrite (or the repair at its start) is killed after
// the given step.
ProgramResult KilledAtStep(const ProgramFolder &folder, int step) {
    return folder.run({"/t", "/n"}, "2025-12-14",
                      {{"WFW_REWRITE_STOP_AT_STEP", QString::number(step)}});
}

} // namespace

TEST(Program, PurgeKilledAtAnyStepLeavesOldOrNewContentAndEveryLateLine) {
    // The rewrite is killed at each of its steps in turn, a line is appended through a
    // descriptor opened before the run, and the next start repairs the file.
    ProgramFolder folder;
    const QString path = folder.file("Termine.dat");
    const auto lists = ListAndPurgedList(900 * 1024);
    const QByteArray &old = lists.first;
    const QByteArray &purged = lists.second;
    int killed = 0;
    for (int round = 0; round < 150; ++round) {
        const int step = 1 + round % 14;
        folder.write("Termine.dat", old);
        const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND);
        ASSERT_GE(writer, 0);
        killed += KilledAtStep(folder, step).exitCode != 0;
        const QByteArray late = "21.05.2026 spät " + QByteArray::number(round) + "\r\n";
        ASSERT_EQ(::write(writer, late.constData(), size_t(late.size())), late.size());
        ::close(writer);
        wfw::RepairCutRewrite(path);
        const QByteArray after = folder.read("Termine.dat");
        EXPECT_TRUE(after == old + late || after == purged + late)
            << "step " << step << ": " << after.size() << " bytes";
        EXPECT_FALSE(QFile::exists(folder.file(".Termine.dat.wiederherstellen"))) << step;
    }
    EXPECT_GT(killed, 100) << "the steps reach into the rewrite";
}

TEST(Program, RepairKilledAtAnyStepLeavesNoZerosAndEveryLateLine) {
    // A rewrite killed after its new content was complete but before the file was shortened
    // leaves zeros behind the new content; the next start repairs that, and is killed while
    // it does, at each of its steps in turn. The start after that must still end with the
    // old or the new content and every late line, never with the zeros.
    ProgramFolder folder;
    const QString path = folder.file("Termine.dat");
    const auto lists = ListAndPurgedList(600 * 1024);
    const QByteArray &old = lists.first;
    const QByteArray &purged = lists.second;
    // The step after which the new content is complete and the zeros are still there: the
    // last step that leaves zeros (before it, the header does not yet say complete).
    int complete = 0;
    for (int step = 1; step < 30; ++step) {
        folder.write("Termine.dat", old);
        KilledAtStep(folder, step);
        if (folder.read("Termine.dat").contains('\0'))
            complete = step;
        wfw::RepairCutRewrite(path);
    }
    ASSERT_GT(complete, 0) << "no step left the zeros";
    int killed = 0;
    for (int step = 1; step <= 12; ++step) {
        folder.write("Termine.dat", old);
        KilledAtStep(folder, complete);
        const QByteArray late = "21.05.2026 spät " + QByteArray::number(step) + "\r\n";
        wfw::AppendToFile(path, late);
        killed += KilledAtStep(folder, step).exitCode != 0; // the repair at its start, killed
        wfw::RepairCutRewrite(path);
        const QByteArray after = folder.read("Termine.dat");
        EXPECT_TRUE(after == old + late || after == purged + late)
            << "step " << step << ": " << after.size() << " bytes, zeros: " << after.count('\0');
    }
    EXPECT_GT(killed, 3) << "the steps reach into the repair";
}

TEST(Program, PurgeNeverWritesThroughALinkSwappedInByAnotherUser) {
    // Another user who may write the program folder swaps Termine.dat with a link to a file
    // of root's outside it, again and again, while root's reminder runs purge it day by day.
    ProgramFolder folder;
    QTemporaryDir outside;
    QByteArray content;
    for (int day = 1; day <= 31; ++day)
        content += QStringLiteral("%1.01.2025 @Termin\r\n").arg(day, 2, 10, QChar('0')).toUtf8();
    const QString victim = outside.filePath("root.dat");
    WriteBytes(victim, content);
    folder.write("Termine.dat", content);
    ASSERT_EQ(::chown(QFile::encodeName(folder.file("Termine.dat")).constData(), 65534, 65534), 0);
    ASSERT_TRUE(QFile::link(victim, folder.file("tausch")));
    ASSERT_EQ(::lchown(QFile::encodeName(folder.file("tausch")).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    QProcess swapper;
    swapper.setWorkingDirectory(folder.path());
    swapper.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "python3", "-c",
                              "import ctypes\n"
                              "libc = ctypes.CDLL(None)\n"
                              "for i in range(1000000):\n"
                              "    libc.renameat2(-100, b'Termine.dat', -100, b'tausch', 2)\n"});
    ASSERT_TRUE(swapper.waitForStarted());
    for (int day = 3; day <= 31 && swapper.state() != QProcess::NotRunning; ++day)
        folder.run({"/t", "/n"}, QStringLiteral("2025-01-%1").arg(day, 2, 10, QChar('0')));
    swapper.kill();
    swapper.waitForFinished();
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), content);
}

TEST(Program, TerminalRunOpensEachListFileOnce) {
    ProgramFolder folder;
    folder.write("Wiegenfestwacht.dat", kBirthdays);
    folder.write("Termine.dat", "14.12.0000 Weihnachtsfeier\r\n24.12.0000 Christi Geburt\r\n");
    const QString log = folder.file("strace.log");
    const ProgramResult result =
        folder.runWrapped({"strace", "-f", "-e", "trace=open,openat,openat2", "-o", log},
                          {"/g", "/t", "/n"}, "2025-12-14");
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QString calls = QString::fromUtf8(folder.read("strace.log"));
    EXPECT_EQ(calls.count("/Wiegenfestwacht.dat\""), 1) << calls.toStdString();
    EXPECT_EQ(calls.count("/Termine.dat\""), 1) << calls.toStdString();
}

// The terminal reminder from a million lines of each list file, line i of each made by the
// two functions, on 14 December 2025; the peak memory of the run in KB (0 when not reported).
template <typename Birthday, typename Appointment>
ProgramResult RemindFromMillionLines(ProgramFolder &folder, Birthday birthday,
                                     Appointment appointment, int &kilobytes) {
    QByteArray birthdays;
    QByteArray appointments;
    for (int i = 0; i < 1000000; ++i) {
        birthdays += birthday(i);
        appointments += appointment(i);
    }
    folder.write("Wiegenfestwacht.dat", birthdays);
    folder.write("Termine.dat", appointments);
    const ProgramResult result =
        folder.runWrapped({"/usr/bin/time", "-f", "Speicher %M"}, {"/g", "/t", "/n"}, "2025-12-14");
    const qsizetype at = result.err.lastIndexOf("Speicher ");
    kilobytes = at < 0 ? 0 : result.err.mid(at + 9).trimmed().toInt();
    return result;
}

TEST(Program, MillionLineListFilesNeedLittleMemory) {
    // The files are streamed: the memory a run needs does not grow with them, also when the
    // purge rewrites one.
    if (kUnderAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer's shadow memory is no measure of the program's";
    ProgramFolder folder;
    int kilobytes = 0;
    const ProgramResult result = RemindFromMillionLines(
        folder,
        [](int i) { return "03.05.1980 Frau Erika Fleißig " + QByteArray::number(i) + "\r\n"; },
        [](int i) {
            return QByteArray(i % 1000 == 0 ? "01.12.2025 @abgelaufen\r\n"
                                            : "24.12.0000 Weihnachten\r\n");
        },
        kilobytes);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    ASSERT_GT(kilobytes, 0) << result.err.toStdString();
    EXPECT_LT(kilobytes, 20 * 1024) << "peak memory in KB";
    EXPECT_FALSE(folder.read("Termine.dat").contains("@abgelaufen"));
}

TEST(Program, MillionLineListsWithManyDueLinesNeedLittleMemory) {
    // 50,000 birthdays and 20,000 appointments due: the reminder's lines are held compactly,
    // and the terminal writes them without a list of its pieces.
    if (kUnderAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer's shadow memory is no measure of the program's";
    ProgramFolder folder;
    int kilobytes = 0;
    const ProgramResult result = RemindFromMillionLines(
        folder,
        [](int i) {
            return i % 20 == 0 ? "14.12." + QByteArray::number(1930 + i % 90) +
                                     " Frau Erika Fleißig " + QByteArray::number(i) + "\r\n"
                               : "03.05.1980 Herr Max Mustermann " + QByteArray::number(i) + "\r\n";
        },
        [](int i) {
            return i % 50 == 0 ? "15.12.0000 Jahrestag " + QByteArray::number(i) + "\r\n"
                               : QByteArray("24.06.0000 Sommerfest\r\n");
        },
        kilobytes);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList lines = result.out.split('\n');
    EXPECT_EQ(lines.filter("Geburtstag !").size(), 50000);
    EXPECT_EQ(lines.filter("Morgen: Jahrestag").size(), 20000);
    EXPECT_TRUE(result.out.contains("Heute, am 14.12.2025, hat Frau Erika Fleißig 999980 ihren "
                                    "15. Geburtstag !"));
    ASSERT_GT(kilobytes, 0) << result.err.toStdString();
    EXPECT_LT(kilobytes, 20 * 1024) << "peak memory in KB";
}

TEST(Program, TimeZoneIsLookedUpOnceWithoutTz) {
    // Without TZ, a store of many contacts: the zone's file is not looked at per contact.
    ProgramFolder folder;
    const QString store = folder.file("pim");
    ASSERT_TRUE(QDir().mkpath(store + "/Kontakte"));
    for (int i = 1; i <= 100; ++i)
        folder.write(QStringLiteral("pim/Kontakte/%1.vcf").arg(i),
                     QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:M%1;Max\r\nFN:Max M%1\r\n"
                                    "BDAY:1980-12-%2\r\nEND:VCARD\r\n")
                         .arg(i)
                         .arg(i % 28 + 1, 2, 10, QChar('0'))
                         .toUtf8());
    const QString log = folder.file("strace.log");
    const ProgramResult result =
        folder.runWrapped({"env", "-u", "TZ", "strace", "-f", "-e", "trace=file", "-o", log},
                          {"/o", "/n"}, "2025-12-14", {{"WIEGENFESTWACHT_PIM_DIR", store}});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains("Max M14")) << result.out.toStdString();
    EXPECT_LE(QString::fromUtf8(folder.read("strace.log")).count("/etc/localtime"), 5);
}

TEST(Program, CheckParameterNamesWhatNeverRemindsAndChangesNothing) {
    ProgramFolder folder;
    const QByteArray appointments = kAppointments + "\r\n31.04.0000 April\r\n";
    folder.write("Wiegenfestwacht.dat", kBirthdays);
    folder.write("Termine.dat", appointments);
    const ProgramResult found = folder.run({"/p", "/n"}, "2025-12-14");
    EXPECT_EQ(found.exitCode, 1) << found.err.toStdString();
    EXPECT_EQ(found.out, folder.path() + "/Termine.dat:9: Datum gibt es nicht: 31.04.0000 April\n");
    EXPECT_EQ(found.err, "");
    EXPECT_EQ(folder.read("Termine.dat"), appointments) << "nothing purged";

    // Only the birthday list: nothing to name.
    const ProgramResult clean = folder.run({"/g", "/p"}, "2025-12-14");
    EXPECT_EQ(clean.exitCode, 0) << clean.err.toStdString();
    EXPECT_EQ(clean.out, "Keine Auffälligkeiten\n");
}

TEST(Program, CheckParameterNamesContactsWhoseBirthdayCannotBeRead) {
    ProgramFolder folder;
    QDir().mkpath(folder.file("pim/Kontakte"));
    folder.write("pim/Kontakte/erika.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Fleißig;Erika;;;\r\n"
                                           "FN:Erika Fleißig\r\nBDAY:1980-05-03\r\nEND:VCARD\r\n");
    folder.write("pim/Kontakte/anna.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:April;Anna;;;\r\n"
                                          "FN:Anna April\r\nBDAY:irgendwann\r\nEND:VCARD\r\n");
    const ProgramResult result =
        folder.run({"/p", "/o"}, "2025-12-14", {{"WIEGENFESTWACHT_PIM_DIR", folder.file("pim")}});
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_EQ(result.out, folder.file("pim/Kontakte/anna.vcf") +
                              ": Geburtstag nicht lesbar: Anna April (irgendwann)\n");
}
