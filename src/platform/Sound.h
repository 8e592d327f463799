// SPDX-License-Identifier: GPL-3.0-or-later
// The reminder sound: count of output devices, synchronous wave playback, the beep.
#pragma once

#include <QByteArray>
#include <functional>

namespace wfw {

class Sound {
  public:
    virtual ~Sound() = default;
    // How many sound cards can play a wave (ALSA's null device does not count).
    virtual int WaveOutDeviceCount() = 0;
    // Plays a RIFF wave held in memory and returns when it has ended.
    virtual void PlayWave(const QByteArray &wave) = 0;
    // The default beep: the desktop bell, or BEL on a terminal.
    virtual void Beep() = 0;
};

// Writes BEL to the terminal, when standard output or standard error is one (never into
// a pipe).
void TerminalBeep();

} // namespace wfw
