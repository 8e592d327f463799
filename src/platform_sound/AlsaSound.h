// SPDX-License-Identifier: GPL-3.0-or-later
// Wave playback on ALSA's default device, decoded with libsndfile.
#pragma once

#include "platform/Sound.h"

namespace wfw {

class AlsaSound : public Sound {
  public:
    explicit AlsaSound(std::function<void()> beep) : beep_(std::move(beep)) {}
    int WaveOutDeviceCount() override;
    void PlayWave(const QByteArray &wave) override;
    void Beep() override { beep_(); }

  private:
    std::function<void()> beep_;
};

} // namespace wfw
