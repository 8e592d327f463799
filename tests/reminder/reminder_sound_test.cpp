// SPDX-License-Identifier: GPL-3.0-or-later
// A reminder run sounds the chime, or three beeps without a sound card, before its message.
#include "platform/ScriptedDialogs.h"
#include "platform/Sound.h"
#include "reminder/ReminderRun.h"
#include "sound_test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wfw {
namespace {

// Records what the run asked of the sound, and how many messages were already shown then.
class FakeSound : public Sound {
  public:
    FakeSound(int cards, const ScriptedDialogs &dialogs) : cards_(cards), dialogs_(dialogs) {}
    // A count of 0 stands for a computer without a sound card and is what makes the run beep
    // instead of playing the chime.
    int WaveOutDeviceCount() override { return cards_; }
    void PlayWave(const QByteArray &wave) override {
        played.push_back(wave);
        // Taken at the moment of the call: a message shown before the sound would leave a 1 here
        // and fail the check at the end of the case.
        messagesBeforeSound.push_back(dialogs_.messages.size());
    }
    void Beep() override {
        ++beeps;
        messagesBeforeSound.push_back(dialogs_.messages.size());
    }

    std::vector<QByteArray> played;
    int beeps = 0;
    std::vector<size_t> messagesBeforeSound;

  private:
    int cards_;
    // A reference, so that each sound sees the current number of messages. The dialogs must
    // outlive the sound, which is why the test creates them first.
    const ScriptedDialogs &dialogs_;
};

struct SoundCase {
    const char *name;
    bool soundOn;
    int cards;
    bool somethingDue;
    int plays;
    int beeps;
};

TEST(ReminderRunSound, ChimeWithACardThreeBeepsWithoutAndSilenceWhenOffOrNothingDue) {
    const SoundCase cases[] = {
        {"sound on, two cards", true, 2, true, 1, 0}, {"sound on, no card", true, 0, true, 0, 3},
        {"sound off, a card", false, 1, true, 0, 0},  {"sound off, no card", false, 0, true, 0, 0},
        {"nothing due", true, 1, false, 0, 0},
    };
    const QDate today(2025, 12, 14);
    for (const SoundCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that no list of the case before is read.
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("Termine.dat")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The first line falls on today, 14 December; the second, on 1 May, is months away, so
        // that run finds nothing due.
        file.write(c.somethingDue ? "14.12.0000 Weihnachtsfeier\r\n" : "01.05.0000 Kampftag\r\n");
        // Closing writes the buffered text to disk; without it the run could find an empty file.
        file.close();
        RunOptions options;
        options.UseAppointmentFile = true;
        options.SoundOn = c.soundOn;
        options.ProgramDir = dir.path() + QLatin1Char('/');
        ScriptedDialogs dialogs;
        FakeSound sound(c.cards, dialogs);

        EXPECT_EQ(RunReminder(options, today, dialogs, sound), c.somethingDue);

        // An ASSERT because front() below is undefined on an empty vector. A wrong count ends the
        // whole test, later cases included.
        ASSERT_EQ(static_cast<int>(sound.played.size()), c.plays);
        if (c.plays) {
            EXPECT_EQ(sound.played.front(), ChimeBytes());
        }
        EXPECT_EQ(sound.beeps, c.beeps);
        // The sound comes first; the message box opens after it.
        for (size_t shown : sound.messagesBeforeSound)
            EXPECT_EQ(shown, 0u);
        EXPECT_EQ(dialogs.messages.size(), c.somethingDue ? 1u : 0u);
    }
}

} // namespace
} // namespace wfw
