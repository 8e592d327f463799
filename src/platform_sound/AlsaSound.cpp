// SPDX-License-Identifier: GPL-3.0-or-later
// Wave playback on ALSA's default device, decoded with libsndfile.
#include "platform_sound/AlsaSound.h"

#include "platform_sound/WaveFact.h"

#include <alsa/asoundlib.h>
#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace wfw {
namespace {

// ALSA prints its complaints (no card, device busy) to standard error; a reminder that
// cannot sound stays quiet instead.
void IgnoreAlsaError(const char *, int, const char *, int, const char *, ...) {}

// The handler set here holds for the whole process, so both public methods that reach ALSA call
// this first; setting it again changes nothing.
void SilenceAlsa() {
    snd_lib_error_set_handler(IgnoreAlsaError);
}

// libsndfile reads the wave straight from the resource bytes.
struct MemoryReader {
    // A reference, not a copy: the wave's bytes must outlive the reader and the open sound file
    // that reads through it.
    const QByteArray &bytes;
    sf_count_t pos = 0;
};

sf_count_t MemoryLength(void *user) {
    return static_cast<MemoryReader *>(user)->bytes.size();
}

sf_count_t MemorySeek(sf_count_t offset, int whence, void *user) {
    auto *reader = static_cast<MemoryReader *>(user);
    const sf_count_t size = reader->bytes.size();
    sf_count_t target = offset;
    if (whence == SEEK_CUR)
        target += reader->pos;
    else if (whence == SEEK_END)
        target += size;
    // A target outside the bytes is pulled to the nearest end: in 100 bytes, a seek to 120 lands
    // on 100, so MemoryRead never starts past the data.
    reader->pos = std::clamp<sf_count_t>(target, 0, size);
    return reader->pos;
}

sf_count_t MemoryRead(void *ptr, sf_count_t count, void *user) {
    auto *reader = static_cast<MemoryReader *>(user);
    const sf_count_t left = reader->bytes.size() - reader->pos;
    // At most what is left is handed out: with 100 bytes and pos 90, a request for 32 gives 10 and
    // the next one gives 0, the end of the data.
    const sf_count_t n = std::max<sf_count_t>(0, std::min(left, count));
    if (n > 0)
        std::memcpy(ptr, reader->bytes.constData() + reader->pos, static_cast<size_t>(n));
    reader->pos += n;
    return n;
}

sf_count_t MemoryWrite(const void *, sf_count_t, void *) {
    return 0;
}

sf_count_t MemoryTell(void *user) {
    return static_cast<MemoryReader *>(user)->pos;
}

struct DecodedWave {
    int channels = 0;
    int rate = 0;
    std::vector<short> samples; // interleaved
};

// The frames of the wave up to its true end; no channels when it cannot be decoded.
DecodedWave Decode(const QByteArray &wave) {
    DecodedWave decoded;
    SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
    // Declared before the file handle so that it is destroyed after it: sf_close may still call
    // back into the reader.
    MemoryReader reader{wave};
    SF_INFO info{};
    std::unique_ptr<SNDFILE, int (*)(SNDFILE *)> file(
        sf_open_virtual(&io, SFM_READ, &info, &reader), sf_close);
    if (!file || info.channels <= 0 || info.samplerate <= 0)
        return decoded;

    // The fact count can only shorten the wave: 5000 decodable frames with a fact of 4800 give
    // 4800, with a fact of 6000 they stay 5000.
    sf_count_t wanted = info.frames;
    if (const std::optional<quint32> fact = WaveFactFrames(wave))
        wanted = std::min<sf_count_t>(wanted, *fact);

    constexpr sf_count_t kBlockFrames = 4096;
    std::vector<short> block(static_cast<size_t>(kBlockFrames * info.channels));
    sf_count_t done = 0;
    while (done < wanted) {
        const sf_count_t got =
            sf_readf_short(file.get(), block.data(), std::min(kBlockFrames, wanted - done));
        // Data that ends early or fails midway keeps the frames decoded so far.
        if (got <= 0)
            break;
        // libsndfile counts frames, the vector single samples: 4096 stereo frames append 8192
        // values.
        decoded.samples.insert(decoded.samples.end(), block.begin(),
                               block.begin() + got * info.channels);
        done += got;
    }
    // Filled in last, so that each early return above leaves channels at 0, the sign of failure
    // that PlayWave checks.
    decoded.channels = info.channels;
    decoded.rate = info.samplerate;
    return decoded;
}

void Play(const DecodedWave &wave) {
    snd_pcm_t *raw = nullptr;
    // Opened without blocking so that a busy device fails at once instead of waiting.
    if (snd_pcm_open(&raw, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return;
    std::unique_ptr<snd_pcm_t, int (*)(snd_pcm_t *)> pcm(raw, snd_pcm_close);
    // Back to blocking for the writes: otherwise a full buffer would give -EAGAIN, which
    // snd_pcm_recover hands back, and the sound would break off.
    if (snd_pcm_nonblock(pcm.get(), 0) < 0)
        return;
    // The last two arguments allow ALSA to resample in software and ask for a latency of 200000
    // microseconds, 0.2 seconds.
    if (snd_pcm_set_params(pcm.get(), SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED,
                           static_cast<unsigned>(wave.channels), static_cast<unsigned>(wave.rate),
                           1, 200000) < 0)
        return;

    // The division below needs at least one channel, which PlayWave makes sure of.
    const auto channels = static_cast<size_t>(wave.channels);
    const auto frames = static_cast<snd_pcm_uframes_t>(wave.samples.size() / channels);
    snd_pcm_uframes_t written = 0;
    while (written < frames) {
        snd_pcm_sframes_t n =
            snd_pcm_writei(pcm.get(), wave.samples.data() + written * channels, frames - written);
        // After an underrun a successful recovery returns 0, so written stays put and the same
        // frames are sent again; other errors end the playback.
        if (n < 0)
            n = snd_pcm_recover(pcm.get(), static_cast<int>(n), 1);
        if (n < 0)
            return;
        written += static_cast<snd_pcm_uframes_t>(n);
    }
    // Returns when the last frame has sounded.
    snd_pcm_drain(pcm.get());
}

} // namespace

int AlsaSound::WaveOutDeviceCount() {
    SilenceAlsa();
    int count = 0;
    // -1 asks for the first card, and snd_card_next sets it to -1 again after the last. Cards are
    // counted, not the PCM devices on them.
    int card = -1;
    while (snd_card_next(&card) == 0 && card >= 0)
        ++count;
    return count;
}

// Decodes the whole wave before the device is opened, then holds the calling thread until the
// sound has ended.
void AlsaSound::PlayWave(const QByteArray &wave) {
    SilenceAlsa();
    const DecodedWave decoded = Decode(wave);
    if (decoded.channels > 0 && !decoded.samples.empty())
        Play(decoded);
}

} // namespace wfw
