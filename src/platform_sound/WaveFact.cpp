// SPDX-License-Identifier: GPL-3.0-or-later
// The true length of a compressed RIFF wave, as its "fact" chunk records it.
#include "platform_sound/WaveFact.h"

#include <QtEndian>

namespace wfw {

std::optional<quint32> WaveFactFrames(const QByteArray &wave) {
    const auto size = static_cast<quint64>(wave.size());
    const char *bytes = wave.constData();
    if (size < 12 || !wave.startsWith("RIFF") || wave.mid(8, 4) != "WAVE")
        return std::nullopt;
    quint64 pos = 12;
    while (pos + 8 <= size) {
        const quint32 chunkSize = qFromLittleEndian<quint32>(bytes + pos + 4);
        const quint64 body = pos + 8;
        if (chunkSize > size - body)
            return std::nullopt;
        if (QByteArrayView(bytes + pos, 4) == "fact")
            return chunkSize >= 4 ? std::optional(qFromLittleEndian<quint32>(bytes + body))
                                  : std::nullopt;
        // Chunks are aligned to even offsets.
        pos = body + chunkSize + (chunkSize & 1u);
    }
    return std::nullopt;
}

} // namespace wfw
