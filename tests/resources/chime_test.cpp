// SPDX-License-Identifier: GPL-3.0-or-later
// The compiled-in reminder chime: its format and its true length.
#include "platform_sound/WaveFact.h"
#include "sound_test_support.h"

#include <gtest/gtest.h>

namespace wfw {
namespace {

TEST(ReminderChime, IsMonoMsAdpcmAt22050HzWith46806FramesInItsFactChunk) {
    const QByteArray wave = ChimeBytes();
    ASSERT_FALSE(wave.isEmpty()) << "the resource :/WAVE/ERINNER is missing";

    const DecodedFile decoded = DecodeWithSndfile(wave);
    EXPECT_EQ(decoded.format, SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM);
    EXPECT_EQ(decoded.channels, 1);
    EXPECT_EQ(decoded.rate, 22050);
    EXPECT_EQ(WaveFactFrames(wave), 46806u);
    // The padded last block decodes to more frames than the sound has; playback must cut.
    EXPECT_GT(decoded.samples.size(), 46806u);
}

} // namespace
} // namespace wfw
