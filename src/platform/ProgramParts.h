// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of the program that are opened only when they are needed: shared libraries in
// the program folder, beside the program file, each with one plain entry function.
#pragma once

#include "common/ProgramPart.h"
#include "platform/Sound.h"

#include <QString>
#include <memory>

class QWidget;

namespace wfw {

// The windows: configuration window, message box, printing, the chime. Opened when a
// display is there. Its entry takes main's arguments and returns the exit code.
inline constexpr char kWindowPartFile[] = "wiegenfestwacht-fenster.so";
inline constexpr char kWindowPartEntry[] = "WiegenfestwachtFenster";
using WindowPartEntry = int (*)(int argc, char *argv[]);

// The help PDF's view in the configuration window, opened when the help is first shown.
// Its entry makes the view as a child of parent; the view's invokable Show(QString) shows a
// PDF and says whether it could.
inline constexpr char kHelpPartFile[] = "wiegenfestwacht-hilfe.so";
inline constexpr char kHelpPartEntry[] = "WiegenfestwachtHilfe";
using HelpPartEntry = QWidget *(*)(QWidget *parent);

// The chime of a reminder in a terminal. Its entry makes a Sound (the caller owns it) that
// beeps with the given function.
inline constexpr char kSoundPartFile[] = "wiegenfestwacht-klang.so";
inline constexpr char kSoundPartEntry[] = "WiegenfestwachtKlang";
using SoundPartEntry = Sound *(*)(void (*beep)());

// The entry function of a part in the program folder; nullptr, with the reason in German,
// when the part is missing or cannot be opened. An opened part stays open.
void *OpenProgramPart(const char *file, const char *entry, QString &reason);

// The sound of a reminder: the sound part is opened at the first question about sound
// cards. Without it there is no sound card, and the beep stays.
class PartSound : public Sound {
  public:
    explicit PartSound(void (*beep)()) : beep_(beep) {}
    ~PartSound() override;
    int WaveOutDeviceCount() override;
    void PlayWave(const QByteArray &wave) override;
    void Beep() override { beep_(); }

  private:
    Sound *Part();
    void (*beep_)();
    std::unique_ptr<Sound> part_;
    bool opened_ = false;
};

} // namespace wfw
