// Reading and atomically replacing the user's text files, keeping their encoding.
#pragma once

#include "common/FileSystem.h"
#include "common/TextCodec.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

namespace wfw {

// One line of a text file: its bytes on disk (without the line break) and its text.
struct TextLine {
    QByteArrayView raw;
    QStringView text; // valid only during the call that hands the line over
};

// A text file as read: its bytes and how they are encoded. Lines are split at CR LF, CR
// or LF; a final line break does not start another line. Bytes at the end that make no
// whole code unit of UTF-16 or UTF-32 belong to no line.
struct TextFileContent {
    QByteArray rawBytes; // the file as it was on disk
    TextEncoding encoding = TextEncoding::Utf8;
    bool hasByteOrderMark = false;
    bool endsWithLineBreak = false;

    // Hands every line to fn(const TextLine &), decoding without a copy of the whole text.
    template <typename Fn> void ForEachLine(Fn &&fn) const;
    QStringList Lines() const;
    // The whole text, the byte-order mark left out.
    QString Text() const { return DecodeText(Units(), encoding); }
    // The bytes after the byte-order mark.
    QByteArrayView Body() const { return QByteArrayView(rawBytes).sliced(BodyOffset()); }
    qsizetype BodyOffset() const { return hasByteOrderMark ? ByteOrderMark(encoding).size() : 0; }
    // The body's whole code units, and the bytes left over at its end.
    QByteArrayView Units() const { return Body().chopped(Dangling().size()); }
    QByteArrayView Dangling() const { return Body().last(Body().size() % CodeUnitSize(encoding)); }
};

// Decodes a file's bytes: a byte-order mark decides (UTF-8, UTF-16, UTF-32), else UTF-8
// when the bytes are valid UTF-8, else Windows-1252.
TextFileContent DecodeTextFile(const QByteArray &bytes);

// Reads a whole text file; throws FileError when it cannot be read.
TextFileContent ReadTextFile(const QString &path);
inline QStringList ReadTextLines(const QString &path) {
    return ReadTextFile(path).Lines();
}

// Every line followed by CR LF, encoded as asked; a character the encoding cannot carry
// switches to UTF-8 with byte-order mark so that nothing is lost.
QByteArray EncodeLines(const QStringList &lines, TextEncoding encoding, bool byteOrderMark);

template <typename Fn> void TextFileContent::ForEachLine(Fn &&fn) const {
    const QByteArrayView body = Units();
    const char *data = body.data();
    const qsizetype n = body.size();
    const qsizetype unit = CodeUnitSize(encoding);
    const qsizetype low = IsBigEndian(encoding) ? unit - 1 : 0; // the byte that holds CR/LF
    // A code unit is CR or LF when its low byte is and its other bytes are zero.
    const auto isBreak = [&](qsizetype at, char c) {
        if (data[at + low] != c)
            return false;
        for (qsizetype b = 0; b < unit; ++b)
            if (b != low && data[at + b] != 0)
                return false;
        return true;
    };
    QString buffer;
    std::optional<QStringDecoder> decoder;
    if (encoding != TextEncoding::Windows1252)
        decoder.emplace(UnicodeConverter(encoding), QStringConverter::Flag::ConvertInitialBom |
                                                        QStringConverter::Flag::Stateless);
    const auto handOver = [&](qsizetype from, qsizetype to) {
        const QByteArrayView raw(data + from, to - from);
        // UTF-32 may need two UTF-16 units for one code unit.
        if (buffer.size() < 2 * raw.size())
            buffer.resize(2 * raw.size());
        QChar *out = buffer.data();
        QChar *end;
        if (decoder) {
            end = decoder->appendToBuffer(out, raw);
        } else {
            end = out;
            for (const char b : raw)
                *end++ = Windows1252Char(static_cast<unsigned char>(b));
        }
        fn(TextLine{raw, QStringView(out, end - out)});
    };
    qsizetype start = 0;
    for (qsizetype i = 0; i + unit <= n; i += unit) {
        const bool cr = isBreak(i, '\r');
        if (!cr && !isBreak(i, '\n'))
            continue;
        handOver(start, i);
        if (cr && i + 2 * unit <= n && isBreak(i + unit, '\n'))
            i += unit;
        start = i + unit;
    }
    if (start < n)
        handOver(start, n);
}

} // namespace wfw
