// SPDX-License-Identifier: GPL-3.0-or-later
// Byte <-> text conversion for the encodings the list files come in.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringConverter>
#include <optional>

namespace wfw {

enum class TextEncoding { Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE, Windows1252 };

// Bytes of one code unit: 1, 2 or 4.
int CodeUnitSize(TextEncoding encoding);
// Whether a code unit is the big-endian form.
inline bool IsBigEndian(TextEncoding encoding) {
    return encoding == TextEncoding::Utf16BE || encoding == TextEncoding::Utf32BE;
}

// Decodes Windows-1252; the five bytes the code page leaves undefined map to the
// C1 control characters of the same value, so every byte survives a round trip.
QString DecodeWindows1252(QByteArrayView bytes);
QChar Windows1252Char(unsigned char byte);
// Encodes into Windows-1252; nothing when a character has no byte there.
std::optional<QByteArray> EncodeWindows1252(const QString &text);

// The length of the well-formed UTF-8 sequence at p (1 for ASCII); 0 when there is none.
int Utf8SequenceLength(const unsigned char *p, qsizetype remaining);

// True when the bytes are well-formed UTF-8; nonAscii (when given) is set when they hold a
// character beyond ASCII.
bool IsValidUtf8(QByteArrayView bytes, bool *nonAscii = nullptr);
// Decodes well-formed UTF-8 sequences and takes every other byte as Windows-1252.
QString DecodeUtf8Lenient(const QByteArray &bytes);

// Decodes text in the given encoding (without a byte-order mark).
QString DecodeText(QByteArrayView bytes, TextEncoding encoding);
// The converter of a Unicode encoding (not Windows-1252).
QStringConverter::Encoding UnicodeConverter(TextEncoding encoding);
// Encodes text; nothing when the encoding cannot carry a character of it.
std::optional<QByteArray> EncodeText(const QString &text, TextEncoding encoding);
// The byte-order mark of an encoding (empty for Windows-1252).
QByteArray ByteOrderMark(TextEncoding encoding);

} // namespace wfw
