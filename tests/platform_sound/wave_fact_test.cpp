// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a wave's true length from its fact chunk, on well-formed and broken headers.
#include "platform_sound/WaveFact.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace wfw {
namespace {

// The size field holds the length of the body alone; the pad byte that RIFF puts after an odd body
// is appended but not counted. Chunk("LIST", "abc") therefore stores 3 and takes 12 bytes. id must
// have at least four characters.
QByteArray Chunk(const char *id, const QByteArray &body) {
    QByteArray chunk(id, 4);
    char size[4];
    qToLittleEndian<quint32>(static_cast<quint32>(body.size()), size);
    chunk.append(size, 4).append(body);
    if (body.size() % 2)
        chunk.append('\0');
    return chunk;
}

QByteArray Le32(quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

// The RIFF size leaves out its own eight header bytes but counts the "WAVE" tag, hence the + 4.
QByteArray Wave(const QByteArray &chunks) {
    return QByteArray("RIFF") + Le32(static_cast<quint32>(chunks.size() + 4)) + "WAVE" + chunks;
}

struct FactCase {
    const char *name;
    QByteArray bytes;
    std::optional<quint32> expected;
};

TEST(WaveFactFrames, FindsTheFactChunkAndRejectsBrokenHeaders) {
    const QByteArray fmt = Chunk("fmt ", QByteArray(50, '\x01'));
    const QByteArray fact = Chunk("fact", Le32(46806));
    const QByteArray data = Chunk("data", QByteArray(16, '\x02'));
    QByteArray runaway = Wave(fmt + fact);
    // Offset 16 is the size field of fmt: 12 bytes of RIFF header, then the four of its id. 62
    // bytes follow the field, so a claim of 1000 ends past the data although a whole fact chunk
    // stands there.
    qToLittleEndian<quint32>(1000, runaway.data() + 16); // fmt claims more than is there

    const FactCase cases[] = {
        {"after fmt", Wave(fmt + fact + data), 46806},
        {"after an odd-sized chunk and its pad byte", Wave(Chunk("LIST", "abc") + fact), 46806},
        {"no fact chunk", Wave(fmt + data), std::nullopt},
        {"fact chunk too short", Wave(fmt + Chunk("fact", "ab")), std::nullopt},
        {"chunk size past the end", runaway, std::nullopt},
        {"fact header cut off", Wave(fmt + QByteArray("fact\x04\0", 6)), std::nullopt},
        {"not RIFF", QByteArray("RIFX") + Wave(fact).mid(4), std::nullopt},
        {"not WAVE", QByteArray(Wave(fact)).replace(8, 4, "AVI "), std::nullopt},
        {"empty", QByteArray(), std::nullopt},
    };
    for (const FactCase &c : cases)
        EXPECT_EQ(WaveFactFrames(c.bytes), c.expected) << c.name;
}

} // namespace
} // namespace wfw
