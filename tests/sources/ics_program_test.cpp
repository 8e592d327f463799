// The built program in terminal mode reminds of the birthdays and appointments of a
// calendar file given with /i+: (faketime fixes the day: Sunday, 14 December 2025).
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a copy of the program (it takes its own folder as program folder) without a
// display, on a fixed day in Berlin.
ProgramRun RunProgramCopy(const QTemporaryDir &dir, const QStringList &arguments) {
    const QString program = dir.filePath(QStringLiteral("wiegenfestwacht"));
    QFile::copy(QStringLiteral(WFW_BIN_DIR "/wiegenfestwacht"), program);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       QStringLiteral("detect_leaks=0:verify_asan_link_order=0"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral("faketime"),
                  QStringList{QStringLiteral("2025-12-14 08:00:00"), program} + arguments);
    ProgramRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

TEST(IcsProgram, remindsOfTheCalendarFileInTheTerminal) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString calendar = dir.filePath(QStringLiteral("mein kalender.ics"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(WFW_TEST_DATA "/ics/icalendar-mixed.ics"), calendar));

    const ProgramRun run = RunProgramCopy(dir, {QStringLiteral("/i+:") + calendar, "/n"});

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
TEST(IcsProgram, minusLeavesTheBirthdaysOut) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString calendar = dir.filePath(QStringLiteral("k.ics"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(WFW_TEST_DATA "/ics/khal-birthday.ics"), calendar));

    const ProgramRun plus = RunProgramCopy(dir, {QStringLiteral("/i+:") + calendar, "/n"});
    EXPECT_EQ(plus.exitCode, 0) << plus.err.toStdString();
    EXPECT_TRUE(plus.out.contains(QStringLiteral("Morgen, am 15.12.2025, hat      Jürgen Müller "
                                                 "den 55. Geburtstag !")))
        << plus.out.toStdString();

    const ProgramRun minus = RunProgramCopy(dir, {QStringLiteral("/i-:") + calendar, "/n"});
    EXPECT_EQ(minus.exitCode, 0) << minus.err.toStdString();
    EXPECT_EQ(minus.out, QString()) << minus.out.toStdString();
}

} // namespace
