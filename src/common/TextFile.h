// Reading and atomically replacing the user's text files, keeping their encoding.
#pragma once

#include "common/FileSystem.h"
#include "common/TextCodec.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <cstring>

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
    // Hands to fn only the lines that keep(QStringView) accepts, decoding only those (and
    // the few whose beginning is not plain ASCII). keep may judge a line by its first
    // twelve characters, by the twelve after its leading control characters and blanks, and
    // by whether it has that many: it is asked with that beginning of the line when the
    // bytes give it, else with the whole line.
    template <typename Keep, typename Fn> void ForEachLineWhere(Keep &&keep, Fn &&fn) const;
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

// Decodes the lines of a file one by one into a buffer of its own; a line's text lasts
// until the next line is decoded.
class LineDecoder {
  public:
    explicit LineDecoder(TextEncoding encoding) {
        if (encoding != TextEncoding::Windows1252)
            decoder_.emplace(UnicodeConverter(encoding), QStringConverter::Flag::ConvertInitialBom |
                                                             QStringConverter::Flag::Stateless);
    }
    QStringView Decode(QByteArrayView raw) {
        // UTF-32 may need two UTF-16 units for one code unit.
        if (buffer_.size() < 2 * raw.size())
            buffer_.resize(2 * raw.size());
        QChar *out = buffer_.data();
        QChar *end = out;
        if (decoder_) {
            end = decoder_->appendToBuffer(out, raw);
        } else {
            for (const char b : raw)
                *end++ = Windows1252Char(static_cast<unsigned char>(b));
        }
        return QStringView(out, end - out);
    }

  private:
    QString buffer_;
    std::optional<QStringDecoder> decoder_;
};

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
    LineDecoder decoder(encoding);
    const auto handOver = [&](qsizetype from, qsizetype to) {
        const QByteArrayView raw(data + from, to - from);
        fn(TextLine{raw, decoder.Decode(raw)});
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

template <typename Keep, typename Fn>
void TextFileContent::ForEachLineWhere(Keep &&keep, Fn &&fn) const {
    const QByteArrayView body = Units();
    const char *data = body.data();
    const qsizetype n = body.size();
    const qsizetype unit = CodeUnitSize(encoding);
    const bool bigEndian = IsBigEndian(encoding);
    const auto unitAt = [&](qsizetype at) {
        char32_t value = 0;
        for (qsizetype b = 0; b < unit; ++b)
            value =
                value << 8 | static_cast<unsigned char>(data[at + (bigEndian ? b : unit - 1 - b)]);
        return value;
    };
    // One line at a time, decoded as ForEachLine decodes it.
    LineDecoder decoder(encoding);
    const auto decode = [&decoder](QByteArrayView raw) { return decoder.Decode(raw); };
    // ASCII code units stand for themselves in every encoding read: while a line begins
    // with them, its beginning is known without decoding. It settles keep's answer once
    // twelve characters after the leading control characters are known, the twelfth no
    // control character, so that no trimming at the end can reach them; or when the line
    // ends first.
    constexpr qsizetype kHeadLimit = 64;
    constexpr qsizetype kJudged = 12;
    char16_t head[kHeadLimit];
    const auto handOver = [&](qsizetype from, qsizetype to) {
        const qsizetype units = (to - from) / unit;
        qsizetype size = 0;
        qsizetype lead = 0;
        bool settled = false;
        while (size < units && size < kHeadLimit) {
            const char32_t c = unitAt(from + size * unit);
            if (c >= 0x80)
                break;
            head[size] = char16_t(c);
            if (c <= 0x20) {
                if (lead == size)
                    lead = size + 1;
            } else if (size >= lead + kJudged - 1) {
                settled = true;
                ++size;
                break;
            }
            ++size;
        }
        settled = settled || size == units;
        const QByteArrayView raw(data + from, to - from);
        if (settled && !keep(QStringView(head, size)))
            return;
        const QStringView text = decode(raw);
        if (settled || keep(text))
            fn(TextLine{raw, text});
    };
    if (unit == 1) {
        // Line breaks found with memchr; each search runs on from where the last one ended.
        qsizetype nextCr = -1;
        qsizetype nextLf = -1;
        const auto find = [&](char c, qsizetype from) {
            const void *at = std::memchr(data + from, c, size_t(n - from));
            return at ? static_cast<const char *>(at) - data : n;
        };
        qsizetype start = 0;
        while (start < n) {
            if (nextCr < start)
                nextCr = find('\r', start);
            if (nextLf < start)
                nextLf = find('\n', start);
            const qsizetype lineEnd = std::min(nextCr, nextLf);
            handOver(start, lineEnd);
            if (lineEnd == n)
                break;
            start = lineEnd + 1;
            if (data[lineEnd] == '\r' && start < n && data[start] == '\n')
                ++start;
        }
        return;
    }
    qsizetype start = 0;
    for (qsizetype i = 0; i + unit <= n; i += unit) {
        const char32_t c = unitAt(i);
        if (c != '\r' && c != '\n')
            continue;
        handOver(start, i);
        if (c == '\r' && i + 2 * unit <= n && unitAt(i + unit) == '\n')
            i += unit;
        start = i + unit;
    }
    if (start < n)
        handOver(start, n);
}

} // namespace wfw
