// Wave playback on ALSA's default device, decoded with libsndfile.
#include "platform/AlsaSound.h"

namespace wfw {

// Playback comes with the sound work; until then no device is reported, so the run beeps.
int AlsaSound::WaveOutDeviceCount() { return 0; }

void AlsaSound::PlayWave(const QByteArray &) {}

} // namespace wfw
