// SPDX-License-Identifier: GPL-3.0-or-later
// The true length of a compressed RIFF wave, as its "fact" chunk records it.
#pragma once

#include <QByteArray>
#include <optional>

namespace wfw {

// The frame count of the wave's "fact" chunk; nothing when the bytes are no RIFF wave,
// hold no fact chunk, or a chunk runs past the end. A decoder may return more frames
// (compressed formats pad their last block); the fact count is where the sound ends.
std::optional<quint32> WaveFactFrames(const QByteArray &wave);

} // namespace wfw
