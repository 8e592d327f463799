// SPDX-License-Identifier: GPL-3.0-or-later
// The daily run's mark and the day of the last reminder: once a day, better twice than
// never when the state cannot be kept, and the claim just before the reminder shows.
#include "platform/ScriptedDialogs.h"
#include "platform/Sound.h"
#include "reminder/ReminderDay.h"
#include "reminder/ReminderRun.h"
#include "sources/ListFiles.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wfw {
namespace {

const QDate kMonday(2025, 12, 15);

TEST(ReminderDay, DailyRunIsMarkedByE) {
    const std::pair<QStringList, bool> cases[] = {
        {{"/g", "/t", "/r3", "/e"}, true}, {{"/E", "/g"}, true}, {{"/Einmal"}, true},
        {{"/g", "/t", "/r3"}, false},      {{"e", "/g"}, false}, {{"/", "/i-:/tmp/e.ics"}, false},
    };
    for (const auto &[parameters, daily] : cases)
        EXPECT_EQ(IsDailyRun(parameters), daily) << parameters.join(' ').toStdString();
}

TEST(ReminderDay, StateFileInTheUsersStateFolder) {
    const QByteArray stateHome = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", "/home/anna/.zustand");
    EXPECT_EQ(ReminderDayFile(), "/home/anna/.zustand/wiegenfestwacht/letzte-erinnerung");
    qputenv("XDG_STATE_HOME", "relativ/ist/ungültig");
    EXPECT_EQ(ReminderDayFile(),
              QDir::homePath() + "/.local/state/wiegenfestwacht/letzte-erinnerung");
    qputenv("XDG_STATE_HOME", stateHome);
}

TEST(ReminderDay, OnceADayFromTheFirstClaim) {
    QTemporaryDir dir;
    const QString file = dir.filePath("zustand/wiegenfestwacht/letzte-erinnerung");
    EXPECT_FALSE(RemindedOn(file, kMonday)) << "no state yet";
    EXPECT_TRUE(ClaimReminderDay(file, kMonday)) << "the folder is made";
    EXPECT_TRUE(RemindedOn(file, kMonday));
    EXPECT_FALSE(ClaimReminderDay(file, kMonday)) << "a second run the same day";
    EXPECT_FALSE(RemindedOn(file, kMonday.addDays(1)));
    EXPECT_TRUE(ClaimReminderDay(file, kMonday.addDays(1))) << "the next day";

    // The login run records its day whatever was there.
    RecordReminderDay(file, kMonday);
    EXPECT_TRUE(RemindedOn(file, kMonday));
    EXPECT_FALSE(ClaimReminderDay(file, kMonday));
}

TEST(ReminderDay, StateThatCannotBeKeptRemindsEveryTime) {
    QTemporaryDir dir;
    // Garbage in the file: not a day; the claim replaces it.
    const QString garbled = dir.filePath("a/letzte-erinnerung");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("a")));
    WriteBytes(garbled, QByteArray("15.12.2025\n\0\xff kaputt", 21));
    EXPECT_FALSE(RemindedOn(garbled, kMonday));
    EXPECT_TRUE(ClaimReminderDay(garbled, kMonday));
    EXPECT_TRUE(RemindedOn(garbled, kMonday));

    // The state folder cannot be made (a file stands in its place), or the state file is a
    // folder: every claim reminds.
    WriteBytes(dir.filePath("b"), "eine Datei");
    const QString blocked = dir.filePath("b/wiegenfestwacht/letzte-erinnerung");
    const QString folder = dir.filePath("c/letzte-erinnerung");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString &file : {blocked, folder}) {
        RecordReminderDay(file, kMonday);
        EXPECT_FALSE(RemindedOn(file, kMonday)) << file.toStdString();
        EXPECT_TRUE(ClaimReminderDay(file, kMonday)) << file.toStdString();
        EXPECT_TRUE(ClaimReminderDay(file, kMonday)) << file.toStdString();
    }
}

class SilentSound : public Sound {
  public:
    int WaveOutDeviceCount() override { return 1; }
    void PlayWave(const QByteArray &) override { ++played; }
    void Beep() override {}
    int played = 0;
};

TEST(ReminderDay, RunAsksJustBeforeItSoundsAndShows) {
    QTemporaryDir dir;
    RunOptions options;
    options.ProgramDir = dir.path() + "/";
    options.UseBirthdayFile = true;
    WriteBytes(options.ProgramDir + kBirthdayFileName, "15.12.1980 Herr Max Mustermann\r\n");
    const QString file = dir.filePath("letzte-erinnerung");
    ScriptedDialogs dialogs;
    SilentSound sound;
    int asked = 0;
    const MayShowReminder claim = [&] {
        ++asked;
        return ClaimReminderDay(file, kMonday);
    };
    EXPECT_TRUE(RunReminder(options, kMonday, dialogs, sound, claim));
    EXPECT_FALSE(RunReminder(options, kMonday, dialogs, sound, claim)) << "the day is taken";
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(sound.played, 1) << "no chime without the reminder";

    // Nothing due: nothing to claim, the day stays free.
    EXPECT_FALSE(RunReminder(options, kMonday.addDays(60), dialogs, sound, claim));
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(RemindedOn(file, kMonday.addDays(60)));
}

} // namespace
} // namespace wfw
