// SPDX-License-Identifier: GPL-3.0-or-later
// The composed reminder message and one whole run over the list files.
#include "outlook/Outlook.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Sound.h"
#include "reminder/ReminderRun.h"
#include "sources/ListFiles.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wfw;

namespace {
// The expected texts are built from this rule of 49 underscores, so a rule of another length in
// the message fails the exact comparison.
const QString kRule(49, '_');

// Counts instead of sounding. The counters are not reset between runs, so a test that shares one
// object over several runs compares running totals.
class CountingSound : public Sound {
  public:
    // The device count reported to the run. At 0 the run has no device for its chime and beeps
    // instead.
    int cards = 0;
    int played = 0;
    int beeps = 0;
    int WaveOutDeviceCount() override { return cards; }
    void PlayWave(const QByteArray &) override { ++played; }
    void Beep() override { ++beeps; }
};
} // namespace

TEST(ReminderText, BlocksUnderTheirHeadings) {
    const QString both = ComposeReminderText(
        {"Heute, am 14.12.2025, hat Herr Max Mustermann seinen 45. Geburtstag !"},
        {"Heute: Weihnachtsfeier"});
    // The last line is taken from the result itself, so its wording is left open while everything
    // above it must match exactly. Each entry ends with CR LF; a blank line and a rule part the
    // two blocks, and two blank lines and a rule come before the last line.
    EXPECT_EQ(both,
              "Geburtstage stehen an:\r\n" + kRule + "\r\n\r\n" +
                  "Heute, am 14.12.2025, hat Herr Max Mustermann seinen 45. Geburtstag !\r\n" +
                  "\r\n" + kRule + "\r\n\r\n" + "Termine stehen an:\r\n" + kRule + "\r\n\r\n" +
                  "Heute: Weihnachtsfeier\r\n" + "\r\n" + "\r\n" + kRule + "\r\n" +
                  both.section("\r\n", -1));
    // A text that ended with a line break would have an empty last section, and the comparison
    // above would still hold. These two checks rule that out.
    EXPECT_FALSE(both.endsWith("\n"));
    EXPECT_FALSE(both.section("\r\n", -1).isEmpty()) << "a credit line closes the text";

    const QString onlyAppointments = ComposeReminderText({}, {"Morgen: X"});
    EXPECT_TRUE(onlyAppointments.startsWith("Termine stehen an:\r\n"));

    // The rule that parts the blocks is written after the birthdays even when no appointments
    // follow, and the closing rule comes after it with two blank lines between.
    const QString onlyBirthdays = ComposeReminderText({"B"}, {});
    EXPECT_TRUE(onlyBirthdays.contains("B\r\n\r\n" + kRule + "\r\n\r\n\r\n" + kRule + "\r\n"))
        << "two rules one after the other";
    // With no entries at all the result is empty, without rules or a last line.
    EXPECT_TRUE(ComposeReminderText({}, {}).isEmpty());
}

TEST(ReminderRun, SoundsShowsAndStartsAfreshEachRun) {
    QTemporaryDir dir;
    RunOptions options;
    options.ProgramDir = dir.path() + "/";
    WriteBytes(options.ProgramDir + kBirthdayFileName, "14.12.1980 Herr Max Mustermann\r\n");
    WriteBytes(options.ProgramDir + kAppointmentFileName, "14.12.0000 Weihnachtsfeier\r\n");
    // The birthday of 1980 and the appointment with year 0000 both fall on this day, so each
    // source alone is enough for a reminder.
    const QDate today(2025, 12, 14);
    ScriptedDialogs dialogs;
    CountingSound sound;

    options.UseBirthdayFile = true;
    EXPECT_TRUE(RunReminder(options, today, dialogs, sound));
    EXPECT_EQ(sound.beeps, 3) << "no sound card: three beeps";

    // The same options object is used again with the sources swapped, so birthday lines kept from
    // the first run would show up in the second message.
    options.UseBirthdayFile = false;
    options.UseAppointmentFile = true;
    options.SoundOn = false;
    EXPECT_TRUE(RunReminder(options, today, dialogs, sound));
    // Still 3, the total of the first run, so the second run added no beep.
    EXPECT_EQ(sound.beeps, 3) << "silent run";
    // An ASSERT, because the lines below index the messages and must not run on a shorter list.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith("Geburtstage stehen an:"));
    EXPECT_TRUE(dialogs.messages[1].text.startsWith("Termine stehen an:"))
        << "the second run shows no birthday block";

    EXPECT_FALSE(RunReminder(options, QDate(2025, 6, 1), dialogs, sound))
        << "nothing due: nothing shown";
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

TEST(ReminderRun, StoreFilesThatCannotBeReadAreNamedOnceUnderTheReminder) {
    QTemporaryDir dir;
    const QString store = dir.path() + "/pim";
    // The folders must exist before the links are made, since QFile::link does not create them.
    ASSERT_TRUE(QDir().mkpath(store + "/Kontakte"));
    ASSERT_TRUE(QDir().mkpath(store + "/Kalender"));
    // Reading the process memory file fails, also for root.
    ASSERT_TRUE(QFile::link("/proc/self/mem", store + "/Kontakte/kaputt.vcf"));
    ASSERT_TRUE(QFile::link("/proc/self/mem", store + "/Kalender/kaputt.ics"));
    // The lambda keeps its own copy of the path. It passes midnight of the day before as the time,
    // 13.12.2025 for the run on 14.12.2025.
    const ScopedOutlookFactory outlook([store](const QDate &today) {
        return CreateOutlookApplication(store, QDateTime(today.addDays(-1), QTime(0, 0)));
    });
    RunOptions options;
    options.UseOutlook = true;
    options.SoundOn = false;
    ScriptedDialogs dialogs;
    CountingSound sound;

    // Nothing due: the note alone, as an error, and nothing sounds.
    EXPECT_FALSE(RunReminder(options, QDate(2025, 12, 14), dialogs, sound));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Error);
    // A count of exactly 1 fails both when the file is not named and when it is named twice.
    EXPECT_EQ(dialogs.messages[0].text.count("kaputt.vcf"), 1);
    EXPECT_EQ(dialogs.messages[0].text.count("kaputt.ics"), 1);

    // A card that is due: the reminder first, the note under it.
    WriteBytes(store + "/Kontakte/max.vcf",
               "BEGIN:VCARD\r\nFN:Max Mustermann\r\nN:Mustermann;Max\r\nBDAY:1980-12-14\r\n"
               "END:VCARD\r\n");
    // The card was written after the first run, so this run must read the store again to find it.
    EXPECT_TRUE(RunReminder(options, QDate(2025, 12, 14), dialogs, sound));
    ASSERT_EQ(dialogs.messages.size(), 2u);
    const QString text = dialogs.messages[1].text;
    EXPECT_TRUE(text.startsWith("Geburtstage stehen an:")) << text.toStdString();
    // indexOf gives -1 for a missing text, so a note that does not name the file fails here as
    // well.
    EXPECT_GT(text.indexOf("kaputt.vcf"), text.indexOf("Max Mustermann")) << text.toStdString();
    // One skipped notice for each of the two unreadable files.
    EXPECT_EQ(text.count("übersprungen"), 2) << text.toStdString();
}

// An address book the probe found but that fails when it is read (its folder gone, the
// desktop's service ended) ended the run with an error and dropped the birthday list's
// reminder. It is named under the reminder of the other sources.
TEST(ReminderRun, AddressBookFailingAfterTheProbeIsNamedAndTheListStillReminds) {
    QTemporaryDir dir;
    // The path is never created, so the store's folder is missing when it is read.
    const QString gone = dir.path() + "/gibt-es-nicht";
    const ScopedOutlookFactory outlook([gone](const QDate &today) {
        return CreateOutlookApplication(gone, QDateTime(today.addDays(-1), QTime(0, 0)));
    });
    RunOptions options;
    options.ProgramDir = dir.path() + "/";
    WriteBytes(options.ProgramDir + kBirthdayFileName, "14.12.1980 Herr Max Mustermann\r\n");
    options.UseOutlook = true;
    options.UseBirthdayFile = true;
    options.SoundOn = false;
    ScriptedDialogs dialogs;
    CountingSound sound;

    // True although the address book fails, because the birthday list has an entry for the day.
    EXPECT_TRUE(RunReminder(options, QDate(2025, 12, 14), dialogs, sound));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const QString text = dialogs.messages[0].text;
    // 2025 less 1980 gives the 45.
    EXPECT_TRUE(text.contains("hat Herr Max Mustermann seinen 45. Geburtstag !"))
        << text.toStdString();
    // Named once, though both the birthdays and the appointments asked for it.
    EXPECT_EQ(text.count("Das Adressbuch kann nicht gelesen werden: Der Kontakt- und "
                         "Kalenderordner " +
                         gone + " ist nicht lesbar; es wurde übersprungen."),
              1)
        << text.toStdString();
}
