// SPDX-License-Identifier: GPL-3.0-or-later
// Byte <-> text conversion for the encodings the list files come in.
#include "common/TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>
#include <cstring>

namespace wfw {
namespace {

// Characters of the bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

// Reads p[0] unchecked, so remaining must be at least 1. The lead byte fixes the length and the
// least value a sequence of that length may carry.
int Utf8SequenceLength(const unsigned char *p, qsizetype remaining) {
    const unsigned char c = p[0];
    int length;
    char32_t min;
    if (c < 0x80)
        return 1;
    // C0 and C1 are left out: they could only begin two-byte spellings of ASCII.
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the data counts as none; this has to come before p[1] is
    // read.
    if (remaining < length)
        return 0;
    // The shift keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for length 2, 3 or 4. E2 82
    // AC gives 0x2, then 0x82, then 0x20AC.
    char32_t value = c & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (p[i] & 0x3F);
    }
    // Refuses overlong forms (E0 80 80 gives 0, below 0x800), values past Unicode's end (F4 90 80
    // 80 gives 0x110000) and surrogates (ED A0 80 gives 0xD800).
    if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

QChar Windows1252Char(unsigned char u) {
    return (u >= 0x80 && u <= 0x9F) ? QChar(kHighControls[u - 0x80]) : QChar(u);
}

QString DecodeWindows1252(QByteArrayView bytes) {
    // One byte becomes exactly one UTF-16 unit, so the loop fills the whole uninitialized text.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char b : bytes) {
        *out++ = Windows1252Char(static_cast<unsigned char>(b));
    }
    return text;
}

std::optional<QByteArray> EncodeWindows1252(const QString &text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // U+0080 to U+009F must go through the table: byte 0x80 is the euro sign, so U+0080 has no
        // byte, while U+0081 is found at index 1 and becomes 0x81.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            *out++ = char(u);
            continue;
        }
        int found = -1;
        for (int i = 0; i < 32; ++i) {
            if (kHighControls[i] == u) {
                found = i;
                break;
            }
        }
        // One such character gives up the whole text; half of a surrogate pair ends here too.
        if (found < 0)
            return std::nullopt;
        *out++ = char(0x80 + found);
    }
    return bytes;
}

// nonAscii is only ever set to true, so the caller initializes it; it may be set even when a later
// byte makes the result false.
bool IsValidUtf8(QByteArrayView bytes, bool *nonAscii) {
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    while (i < n) {
        // Plain ASCII eight bytes at a time: list files are mostly ASCII.
        if (i + 8 <= n) {
            quint64 word;
            // Copied because p + i need not be aligned for a quint64. The mask tests the top bit
            // of each byte, so the machine's byte order does not matter.
            std::memcpy(&word, p + i, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const int length = Utf8SequenceLength(p + i, n - i);
        if (length == 0)
            return false;
        if (nonAscii)
            *nonAscii = true;
        i += length;
    }
    return true;
}

QString DecodeUtf8Lenient(const QByteArray &bytes) {
    QString text;
    text.reserve(bytes.size());
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    while (i < n) {
        // After a failure only one byte is consumed and the next is tried afresh: in E4 C3 A4 the
        // E4 becomes "ä" by Windows-1252, then C3 A4 becomes "ä" by UTF-8.
        const int length = p[i] < 0x80 ? 1 : Utf8SequenceLength(p + i, n - i);
        if (length <= 1) {
            text += Windows1252Char(p[i]);
            ++i;
            continue;
        }
        text += QString::fromUtf8(reinterpret_cast<const char *>(p + i), length);
        i += length;
    }
    return text;
}

int CodeUnitSize(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        return 2;
    case TextEncoding::Utf32LE:
    case TextEncoding::Utf32BE:
        return 4;
    case TextEncoding::Utf8:
    case TextEncoding::Windows1252:
        break;
    }
    // Single bytes suffice for finding line breaks in UTF-8 as well: no byte of a multi-byte
    // sequence is below 0x80.
    return 1;
}

QStringConverter::Encoding UnicodeConverter(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf16LE:
        return QStringConverter::Utf16LE;
    case TextEncoding::Utf16BE:
        return QStringConverter::Utf16BE;
    case TextEncoding::Utf32LE:
        return QStringConverter::Utf32LE;
    case TextEncoding::Utf32BE:
        return QStringConverter::Utf32BE;
    case TextEncoding::Utf8:
    case TextEncoding::Windows1252:
        break;
    }
    // Qt's enumeration has no Windows-1252, so DecodeText, EncodeText and LineDecoder branch off
    // for it before they ask here.
    return QStringConverter::Utf8;
}

QString DecodeText(QByteArrayView bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::Windows1252)
        return DecodeWindows1252(bytes);
    return QStringDecoder(UnicodeConverter(encoding)).decode(bytes);
}

std::optional<QByteArray> EncodeText(const QString &text, TextEncoding encoding) {
    if (encoding == TextEncoding::Windows1252)
        return EncodeWindows1252(text);
    if (encoding == TextEncoding::Utf8)
        return text.toUtf8();
    // The encoder writes no byte-order mark by default; EncodeLines puts it in front itself.
    return QByteArray(QStringEncoder(UnicodeConverter(encoding)).encode(text));
}

QByteArray ByteOrderMark(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8:
        return QByteArray("\xEF\xBB\xBF", 3);
    case TextEncoding::Utf16LE:
        return QByteArray("\xFF\xFE", 2);
    case TextEncoding::Utf16BE:
        return QByteArray("\xFE\xFF", 2);
    case TextEncoding::Utf32LE:
        // The explicit length keeps the NULs: cut at the first one, this mark would equal
        // UTF-16's, and the big-endian one below would be empty and match the start of any file.
        return QByteArray("\xFF\xFE\x00\x00", 4);
    case TextEncoding::Utf32BE:
        return QByteArray("\x00\x00\xFE\xFF", 4);
    case TextEncoding::Windows1252:
        return {};
    }
    return {};
}

} // namespace wfw
