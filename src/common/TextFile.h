// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <optional>

namespace wfw {

// One line of a text file: its bytes on disk (without the line break), the bytes of its
// line break (none for a last line without one) and its text.
struct TextLine {
    QByteArrayView raw;
    QStringView text; // valid only during the call that hands the line over
    QByteArrayView lineBreak;
};

// Hands every line of whole code units to fn(QByteArrayView raw, QByteArrayView lineBreak)
// without decoding it; a last line without line break is handed over too.
template <typename Fn> void ForEachRawLineIn(QByteArrayView units, TextEncoding encoding, Fn &&fn);
// The same, each line decoded, to fn(const TextLine &).
template <typename Fn> void ForEachLineIn(QByteArrayView units, TextEncoding encoding, Fn &&fn);
// Hands to fn only the lines that keep(QStringView) accepts, decoding only those (and the
// few whose beginning is not plain ASCII). keep may judge a line by its first twelve
// characters, by the twelve after its leading control characters and blanks, and by
// whether it has that many: it is asked with that beginning of the line when the bytes
// give it, else with the whole line.
template <typename Keep, typename Fn>
void ForEachLineWhereIn(QByteArrayView units, TextEncoding encoding, Keep &&keep, Fn &&fn);

// A text file as read: its bytes and how they are encoded. Lines are split at CR LF, CR
// or LF; a final line break does not start another line. A run of NUL code units is a line
// break too, and one beside a CR or LF belongs to that line break: a program that wrote
// at a stale place of the file (behind a purge that shortened it) left them between two
// lines, and they are never part of a line; before the first line they end none and are
// passed over. Bytes at the end that make no whole code unit of UTF-16 or UTF-32 belong to
// no line.
struct TextFileContent {
    QByteArray rawBytes; // the file as it was on disk
    TextEncoding encoding = TextEncoding::Utf8;
    bool hasByteOrderMark = false;
    bool endsWithLineBreak = false;

    // Hands every line to fn(const TextLine &), decoding without a copy of the whole text.
    template <typename Fn> void ForEachLine(Fn &&fn) const {
        ForEachLineIn(Units(), encoding, std::forward<Fn>(fn));
    }
    // As ForEachLineWhereIn, over the whole file.
    template <typename Keep, typename Fn> void ForEachLineWhere(Keep &&keep, Fn &&fn) const {
        ForEachLineWhereIn(Units(), encoding, std::forward<Keep>(keep), std::forward<Fn>(fn));
    }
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

// What reading a text file to its end found out about its form.
struct TextFileForm {
    TextEncoding encoding = TextEncoding::Utf8;
    bool hasByteOrderMark = false;
    bool endsWithLineBreak = false;
    bool hasText = false; // whole code units after the byte-order mark
    QByteArray dangling;  // bytes at the end that make no whole code unit
    qint64 size = 0;      // the bytes read
};

// Reads a stretch of an open file from its start through a buffer of bounded size, in
// pieces of whole lines, deciding the encoding as DecodeTextFile does. Memory stays flat
// in the file's size; only a single line longer than the buffer makes it grow.
class TextFileStream {
  public:
    // length < 0: to the end of the file. A known form skips the encoding's detection.
    TextFileStream(int fd, const QString &path, qint64 offset = 0, qint64 length = -1,
                   const TextFileForm *known = nullptr);
    // The next piece of whole lines (each ending with its line break, except a last line
    // at the end of the file); nothing at the end. restarted is set when the file turned out
    // not to be UTF-8 after lines with other than ASCII were handed out as UTF-8: the pieces
    // then begin again at the file's start, and what was made of the earlier ones is void.
    std::optional<QByteArrayView> Next(bool &restarted);
    // Complete once Next has returned nothing.
    const TextFileForm &Form() const { return form_; }

  private:
    void Fill();
    int fd_;
    QString path_;
    qint64 offset_;
    qint64 end_;
    qint64 position_; // the next byte of the file to read
    QByteArray buffer_;
    qsizetype start_ = 0; // of the bytes not yet handed out
    qsizetype filled_ = 0;
    bool atEnd_ = false;
    bool formKnown_ = false;
    bool bomChecked_ = false;
    bool mayBeUtf8_ = false; // no byte-order mark: UTF-8 while the bytes are
    bool sawNonAscii_ = false;
    TextFileForm form_;
};

// Hands every line of the stream that keep accepts to fn (as ForEachLineWhereIn), and calls
// restart() when the stream starts again from the file's start.
template <typename Keep, typename Fn, typename Restart>
void ForEachStreamedLineWhere(TextFileStream &stream, Keep &&keep, Fn &&fn, Restart &&restart) {
    bool restarted = false;
    while (const std::optional<QByteArrayView> piece = stream.Next(restarted)) {
        if (restarted)
            restart();
        ForEachLineWhereIn(*piece, stream.Form().encoding, keep, fn);
    }
}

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

namespace text_units {

// A code unit is CR, LF or NUL when its low byte is and its other bytes are zero.
inline bool UnitIs(const char *at, qsizetype unit, bool bigEndian, char c) {
    const qsizetype low = bigEndian ? unit - 1 : 0;
    if (at[low] != c)
        return false;
    for (qsizetype b = 0; b < unit; ++b)
        if (b != low && at[b] != 0)
            return false;
    return true;
}

// Whether a line break begins at the code unit: CR, LF or NUL.
inline bool BeginsBreak(const char *at, qsizetype unit, bool bigEndian) {
    return UnitIs(at, unit, bigEndian, '\r') || UnitIs(at, unit, bigEndian, '\n') ||
           UnitIs(at, unit, bigEndian, '\0');
}

// Past the NUL units from at on, up to n.
inline qsizetype SkipNuls(const char *data, qsizetype at, qsizetype n, qsizetype unit,
                          bool bigEndian) {
    while (at + unit <= n && UnitIs(data + at, unit, bigEndian, '\0'))
        at += unit;
    return at;
}

// The end of the line break that begins at at: NULs, then CR LF, CR or LF, then NULs.
inline qsizetype BreakEnd(const char *data, qsizetype at, qsizetype n, qsizetype unit,
                          bool bigEndian) {
    at = SkipNuls(data, at, n, unit, bigEndian);
    if (at + unit <= n && UnitIs(data + at, unit, bigEndian, '\r')) {
        at += unit;
        if (at + unit <= n && UnitIs(data + at, unit, bigEndian, '\n'))
            at += unit;
    } else if (at + unit <= n && UnitIs(data + at, unit, bigEndian, '\n')) {
        at += unit;
    }
    return SkipNuls(data, at, n, unit, bigEndian);
}

} // namespace text_units

template <typename Fn> void ForEachRawLineIn(QByteArrayView body, TextEncoding encoding, Fn &&fn) {
    const char *data = body.data();
    const qsizetype n = body.size();
    const qsizetype unit = CodeUnitSize(encoding);
    const bool bigEndian = IsBigEndian(encoding);
    const auto handOver = [&](qsizetype from, qsizetype to, qsizetype next) {
        fn(QByteArrayView(data + from, to - from), QByteArrayView(data + to, next - to));
    };
    // NULs before the first line end no line.
    qsizetype start = text_units::SkipNuls(data, 0, n, unit, bigEndian);
    for (qsizetype i = start; i + unit <= n;) {
        if (!text_units::BeginsBreak(data + i, unit, bigEndian)) {
            i += unit;
            continue;
        }
        const qsizetype next = text_units::BreakEnd(data, i, n, unit, bigEndian);
        handOver(start, i, next);
        start = i = next;
    }
    if (start < n)
        handOver(start, n, n);
}

template <typename Fn> void ForEachLineIn(QByteArrayView units, TextEncoding encoding, Fn &&fn) {
    LineDecoder decoder(encoding);
    ForEachRawLineIn(units, encoding, [&](QByteArrayView raw, QByteArrayView lineBreak) {
        fn(TextLine{raw, decoder.Decode(raw), lineBreak});
    });
}

template <typename Keep, typename Fn>
void ForEachLineWhereIn(QByteArrayView body, TextEncoding encoding, Keep &&keep, Fn &&fn) {
    const char *data = body.data();
    const qsizetype n = body.size();
    const qsizetype unit = CodeUnitSize(encoding);
    const bool bigEndian = IsBigEndian(encoding);
    const auto unitAt = [&](qsizetype at) {
        if (unit == 1) // most list files: a byte is a code unit
            return char32_t(static_cast<unsigned char>(data[at]));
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
    const auto handOver = [&](qsizetype from, qsizetype to, qsizetype next) {
        const qsizetype units = (to - from) / unit;
        qsizetype size = 0;
        qsizetype lead = 0;
        bool settled = false;
        // The usual line of a list file, a byte a character: no control character first or
        // twelfth, the twelve ASCII. Settled at once, as the loop below would settle it.
        if (unit == 1 && units >= kJudged && static_cast<unsigned char>(data[from]) > 0x20 &&
            static_cast<unsigned char>(data[from + kJudged - 1]) > 0x20) {
            unsigned char any = 0;
            for (qsizetype i = 0; i < kJudged; ++i) {
                const auto c = static_cast<unsigned char>(data[from + i]);
                any |= c;
                head[i] = c;
            }
            settled = any < 0x80;
            size = settled ? kJudged : 0;
        }
        while (!settled && size < units && size < kHeadLimit) {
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
            fn(TextLine{raw, text, QByteArrayView(data + to, next - to)});
    };
    // NULs before the first line end no line.
    qsizetype start = text_units::SkipNuls(data, 0, n, unit, bigEndian);
    if (unit == 1) {
        // Line breaks found with memchr; each search runs on from where the last one ended.
        qsizetype nextCr = -1;
        qsizetype nextLf = -1;
        qsizetype nextNul = -1;
        const auto find = [&](char c, qsizetype from) {
            const void *at = std::memchr(data + from, c, size_t(n - from));
            return at ? static_cast<const char *>(at) - data : n;
        };
        while (start < n) {
            if (nextCr < start)
                nextCr = find('\r', start);
            if (nextLf < start)
                nextLf = find('\n', start);
            if (nextNul < start)
                nextNul = find('\0', start);
            const qsizetype lineEnd = std::min({nextCr, nextLf, nextNul});
            if (lineEnd == n) {
                handOver(start, n, n);
                break;
            }
            const qsizetype next = text_units::BreakEnd(data, lineEnd, n, 1, false);
            handOver(start, lineEnd, next);
            start = next;
        }
        return;
    }
    for (qsizetype i = start; i + unit <= n;) {
        const char32_t c = unitAt(i);
        if (c != '\r' && c != '\n' && c != 0) {
            i += unit;
            continue;
        }
        const qsizetype next = text_units::BreakEnd(data, i, n, unit, bigEndian);
        handOver(start, i, next);
        start = i = next;
    }
    if (start < n)
        handOver(start, n, n);
}

} // namespace wfw
