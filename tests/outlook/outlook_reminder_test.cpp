// The whole program with /o: the reminder in the terminal from a store on a fixed day.
#include "TestText.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(OutlookReminder, ShowsBirthdaysAndAppointmentsOfTheStore) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString store = dir.path() + QStringLiteral("/pim");
    CopyTree(QStringLiteral(WFW_TEST_DATA "/store"), store);
    const QString program = dir.path() + QStringLiteral("/wiegenfestwacht");
    ASSERT_TRUE(QFile::copy(QStringLiteral(WFW_BIN_DIR "/wiegenfestwacht"), program));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    environment.insert(QStringLiteral("WIEGENFESTWACHT_PIM_DIR"), store);
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       QStringLiteral("detect_leaks=0:verify_asan_link_order=0"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral("faketime"),
                  {QStringLiteral("2025-12-14 08:00:00"), program, QStringLiteral("/o")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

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
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()), expected);
}

} // namespace
