// SPDX-License-Identifier: GPL-3.0-or-later
// The purge after a reminder when the memory runs out at any one of its allocations.
#include "platform/ScriptedDialogs.h"
#include "platform/Sound.h"
#include "reminder/ReminderRun.h"
#include "reminder/ReminderTexts.h"
#include "sources/ListFiles.h"
#include "test_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <cerrno>
#include <cstddef>
#include <gtest/gtest.h>

// This program's own allocator, in front of the C library's: when armed, the allocation after
// the given count more fails once, as one does when the memory runs out. Qt and the C++
// library allocate through these two.
extern "C" void *__libc_malloc(size_t size);
extern "C" void *__libc_realloc(void *pointer, size_t size);

namespace {

long allocationsLeft = -1; // -1: not armed
bool allocationFailed = false;

bool FailThisAllocation() {
    if (allocationsLeft < 0)
        return false;
    if (allocationsLeft-- > 0)
        return false;
    allocationFailed = true;
    errno = ENOMEM;
    return true;
}

} // namespace

extern "C" void *malloc(size_t size) {
    return FailThisAllocation() ? nullptr : __libc_malloc(size);
}

extern "C" void *realloc(void *pointer, size_t size) {
    return FailThisAllocation() ? nullptr : __libc_realloc(pointer, size);
}

using namespace wfw;

namespace {

class SilentSound : public Sound {
  public:
    int WaveOutDeviceCount() override { return 0; }
    void PlayWave(const QByteArray &) override {}
    void Beep() override {}
};

// Arms the allocator once the reminder is shown (as one text or as its pieces), for what
// follows it.
class ArmingDialogs : public ScriptedDialogs {
  public:
    explicit ArmingDialogs(long allocations) : allocations_(allocations) {}
    void ShowReminder(const QString &text, const QString &note) override {
        ScriptedDialogs::ShowReminder(text, note);
        allocationsLeft = allocations_;
    }

  private:
    long allocations_;
};

} // namespace

// Out of memory, the purge printed the library's "std::bad_alloc". Whichever of its
// allocations fails, the user reads a German message under the reminder already shown, and
// the appointment file is either as it was or purged whole, never half-written.
TEST(PurgeOutOfMemory, GermanMessageAfterTheReminderAndTheFileWhole) {
    QTemporaryDir dir;
    RunOptions options;
    options.ProgramDir = dir.path() + "/";
    options.UseAppointmentFile = true;
    options.SoundOn = false;
    const QString path = options.ProgramDir + kAppointmentFileName;
    const QByteArray before = "; Termine\r\n10.03.0000 Feier\r\n01.03.2025 @Arzt\r\nB\xFCro\n";
    const QByteArray purged = "; Termine\r\n10.03.0000 Feier\r\nB\xFCro\r\n";
    const QDate today(2025, 3, 10);
    const QString purgeMessage = reminder_texts::kPurgeOutOfMemory.arg(path);

    bool purgeFailed = false;
    for (long allocations = 0;; ++allocations) {
        ASSERT_LT(allocations, 100000) << "the purge never finished";
        WriteBytes(path, before);
        ArmingDialogs dialogs(allocations);
        SilentSound sound;
        allocationFailed = false;
        const int exitCode = RunReminderMode(options, today, dialogs, sound);
        allocationsLeft = -1;
        const QByteArray after = ReadBytes(path);
        SCOPED_TRACE(allocations);
        ASSERT_GE(dialogs.messages.size(), 1u);
        EXPECT_TRUE(dialogs.messages[0].text.startsWith("Termine stehen an:"));
        if (!allocationFailed) {
            EXPECT_EQ(exitCode, 0);
            EXPECT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(after, purged);
            break;
        }
        EXPECT_EQ(exitCode, 1);
        ASSERT_EQ(dialogs.messages.size(), 2u);
        const QString message = dialogs.messages[1].text;
        EXPECT_TRUE(message == purgeMessage || message == reminder_texts::kOutOfMemory)
            << message.toStdString();
        purgeFailed = purgeFailed || message == purgeMessage;
        EXPECT_TRUE(after == before || after == purged) << after.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList({kAppointmentFileName}))
            << "no recovery copy left behind";
    }
    EXPECT_TRUE(purgeFailed);
}
