// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers for the reminder sound: the chime's bytes and a decoder independent of the
// player (libsndfile on a real file).
#pragma once

#include "Resources.h"

#include <QByteArray>
#include <QTemporaryFile>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <vector>

namespace wfw {

inline QByteArray ChimeBytes() {
    return ResourceBytes(QStringLiteral("WAVE"), QStringLiteral("ERINNER"));
}

struct DecodedFile {
    int format = 0;
    int channels = 0;
    int rate = 0;
    std::vector<short> samples; // every frame the decoder gives, interleaved
};

inline DecodedFile DecodeWithSndfile(const QByteArray &wave) {
    DecodedFile decoded;
    QTemporaryFile file;
    EXPECT_TRUE(file.open());
    file.write(wave);
    file.close();
    SF_INFO info{};
    SNDFILE *sf = sf_open(file.fileName().toLocal8Bit().constData(), SFM_READ, &info);
    EXPECT_NE(sf, nullptr) << sf_strerror(nullptr);
    if (!sf)
        return decoded;
    decoded.format = info.format;
    decoded.channels = info.channels;
    decoded.rate = info.samplerate;
    decoded.samples.resize(static_cast<size_t>(info.frames * info.channels));
    const sf_count_t got = sf_readf_short(sf, decoded.samples.data(), info.frames);
    decoded.samples.resize(static_cast<size_t>(got * info.channels));
    sf_close(sf);
    return decoded;
}

} // namespace wfw
