// Reading and atomically replacing the user's text files, keeping their encoding.
#pragma once

#include "common/TextCodec.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <stdexcept>

namespace wfw {

// A file could not be read or written; what() is a German message for the user.
class FileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One line of a text file: its bytes on disk (without the line break) and its text.
struct TextLine {
    QByteArrayView raw;
    QStringView text; // valid only during the call that hands the line over
};

// A text file as read: its bytes and how they are encoded. Lines are split at CR LF, CR
// or LF; a final line break does not start another line.
struct TextFileContent {
    QByteArray rawBytes; // the file as it was on disk
    TextEncoding encoding = TextEncoding::Utf8;
    bool hasByteOrderMark = false;
    bool endsWithLineBreak = false;

    // Hands every line to fn(const TextLine &), decoding without a copy of the whole text.
    template <typename Fn> void ForEachLine(Fn &&fn) const;
    QStringList Lines() const;
    // The whole text, the byte-order mark left out.
    QString Text() const { return DecodeText(Body().toByteArray(), encoding); }
    QByteArrayView Body() const { return QByteArrayView(rawBytes).sliced(BodyOffset()); }
    qsizetype BodyOffset() const { return hasByteOrderMark ? ByteOrderMark(encoding).size() : 0; }
};

// Decodes a file's bytes: a byte-order mark decides, else UTF-8 when the bytes are
// valid UTF-8, else Windows-1252.
TextFileContent DecodeTextFile(const QByteArray &bytes);

// Reads a whole text file; throws FileError when it cannot be read.
TextFileContent ReadTextFile(const QString &path);
inline QStringList ReadTextLines(const QString &path) {
    return ReadTextFile(path).Lines();
}

// Every line followed by CR LF, encoded as asked; a character the encoding cannot carry
// switches to UTF-8 with byte-order mark so that nothing is lost.
QByteArray EncodeLines(const QStringList &lines, TextEncoding encoding, bool byteOrderMark);

// Replaces the file atomically: a temporary file in the same folder, flushed, renamed
// over the old one. Throws FileError; the old file is then untouched.
void WriteFileAtomic(const QString &path, const QByteArray &bytes);

template <typename Fn> void TextFileContent::ForEachLine(Fn &&fn) const {
    const QByteArrayView body = Body();
    const char *data = body.data();
    const qsizetype n = body.size();
    const bool utf16 = encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
    const qsizetype unit = utf16 ? 2 : 1;
    const qsizetype low = encoding == TextEncoding::Utf16BE ? 1 : 0; // byte that holds CR/LF
    QString buffer;
    std::optional<QStringDecoder> decoder;
    if (encoding != TextEncoding::Windows1252) {
        const auto which = encoding == TextEncoding::Utf8      ? QStringConverter::Utf8
                           : encoding == TextEncoding::Utf16LE ? QStringConverter::Utf16LE
                                                               : QStringConverter::Utf16BE;
        decoder.emplace(which, QStringConverter::Flag::ConvertInitialBom |
                                   QStringConverter::Flag::Stateless);
    }
    const auto handOver = [&](qsizetype from, qsizetype to) {
        const QByteArrayView raw(data + from, to - from);
        if (buffer.size() < raw.size())
            buffer.resize(raw.size());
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
        const char c = data[i + low];
        if ((c != '\r' && c != '\n') || (utf16 && data[i + 1 - low] != 0))
            continue;
        handOver(start, i);
        if (c == '\r' && i + 2 * unit <= n && data[i + unit + low] == '\n' &&
            (!utf16 || data[i + unit + 1 - low] == 0))
            i += unit;
        start = i + unit;
    }
    if (start < n)
        handOver(start, n);
}

} // namespace wfw
