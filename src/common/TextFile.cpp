// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and atomically replacing the user's text files, keeping their encoding.
#include "common/TextFile.h"

#include "common/TextHelpers.h"

#include <cerrno>
#include <unistd.h>

namespace wfw {
namespace {

// A buffer of this size holds many lines; reading through it keeps the memory flat.
constexpr qsizetype kStreamBuffer = 256 * 1024;

using text_units::BeginsBreak;
using text_units::UnitIs;

} // namespace

TextFileStream::TextFileStream(int fd, const QString &path, qint64 offset, qint64 length,
                               const TextFileForm *known)
    : fd_(fd), path_(path), offset_(offset), end_(length < 0 ? -1 : offset + length),
      position_(offset) {
    buffer_.resize(kStreamBuffer);
    if (known) {
        formKnown_ = true;
        bomChecked_ = true;
        form_.encoding = known->encoding;
        form_.hasByteOrderMark = known->hasByteOrderMark;
        start_ = 0;
        // The byte-order mark is not handed out again.
        position_ += known->hasByteOrderMark ? ByteOrderMark(known->encoding).size() : 0;
    }
}

void TextFileStream::Fill() {
    if (start_ > 0) {
        std::memmove(buffer_.data(), buffer_.constData() + start_, size_t(filled_ - start_));
        filled_ -= start_;
        start_ = 0;
    }
    if (filled_ == buffer_.size())
        buffer_.resize(buffer_.size() * 2); // one line longer than the buffer
    while (!atEnd_ && filled_ < buffer_.size()) {
        qint64 want = buffer_.size() - filled_;
        if (end_ >= 0)
            want = std::min(want, end_ - position_);
        if (want <= 0) {
            atEnd_ = true;
            break;
        }
        const ssize_t got = ::pread(fd_, buffer_.data() + filled_, size_t(want), off_t(position_));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw FileError(QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2")
                                .arg(path_, SysErrorText(errno).trimmed())
                                .toStdString());
        if (got == 0) {
            atEnd_ = true;
            break;
        }
        filled_ += got;
        position_ += got;
        form_.size += got;
    }
}

std::optional<QByteArrayView> TextFileStream::Next(bool &restarted) {
    restarted = false;
    for (;;) {
        Fill();
        if (!bomChecked_) {
            const QByteArrayView head(buffer_.constData(), filled_);
            // UTF-32's little-endian mark begins as UTF-16's does: it is looked for first.
            for (const TextEncoding encoding :
                 {TextEncoding::Utf8, TextEncoding::Utf32LE, TextEncoding::Utf32BE,
                  TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
                if (head.startsWith(ByteOrderMark(encoding))) {
                    form_.encoding = encoding;
                    form_.hasByteOrderMark = true;
                    start_ = ByteOrderMark(encoding).size();
                    break;
                }
            }
            mayBeUtf8_ = !form_.hasByteOrderMark && !formKnown_;
            bomChecked_ = true;
        }
        const qsizetype unit = CodeUnitSize(form_.encoding);
        const bool bigEndian = IsBigEndian(form_.encoding);
        const char *data = buffer_.constData() + start_;
        const qsizetype available = filled_ - start_;
        qsizetype cut = -1;
        if (atEnd_) {
            cut = available - available % unit;
            form_.dangling = QByteArray(data + cut, available - cut);
        } else {
            // After the last line break, unless it is a CR at the very end: its LF may follow;
            // or after a NUL that no CR or LF follows, which would make a line of its own.
            const qsizetype whole = available - available % unit;
            for (qsizetype at = whole - unit; at >= 0; at -= unit) {
                const bool known = at + unit < whole;
                const bool lf = UnitIs(data + at, unit, bigEndian, '\n');
                const bool cr = !lf && UnitIs(data + at, unit, bigEndian, '\r');
                const bool nul = !lf && !cr && known && UnitIs(data + at, unit, bigEndian, '\0') &&
                                 !BeginsBreak(data + at + unit, unit, bigEndian);
                if (lf || (cr && at + unit < available) || nul) {
                    cut = at + unit;
                    break;
                }
            }
            if (cut < 0) {
                // A long run of NULs is one line break, as one NUL is: only its last stays,
                // so that a gap a stale write left does not fill the memory.
                qsizetype run = whole;
                while (run >= unit && UnitIs(data + run - unit, unit, bigEndian, '\0'))
                    run -= unit;
                const qsizetype drop = whole - run - unit;
                if (drop > 0) {
                    char *tail = buffer_.data() + start_ + whole;
                    std::memmove(tail - drop, tail, size_t(available - whole));
                    filled_ -= drop;
                }
                continue; // the line goes on: read more
            }
        }
        const QByteArrayView piece(data, cut);
        if (mayBeUtf8_) {
            bool nonAscii = false;
            if (!IsValidUtf8(piece, &nonAscii)) {
                mayBeUtf8_ = false;
                form_.encoding = TextEncoding::Windows1252;
                if (sawNonAscii_) {
                    // Lines were handed out as UTF-8 that read otherwise in Windows-1252.
                    restarted = true;
                    position_ = offset_;
                    start_ = filled_ = 0;
                    atEnd_ = false;
                    form_ = TextFileForm();
                    form_.encoding = TextEncoding::Windows1252;
                    continue;
                }
            } else {
                sawNonAscii_ = sawNonAscii_ || nonAscii;
            }
        }
        start_ += cut;
        if (cut > 0) {
            form_.hasText = true;
            const char *last = data + cut - unit;
            form_.endsWithLineBreak = BeginsBreak(last, unit, bigEndian);
            return piece;
        }
        return std::nullopt; // at the end, with no whole code unit left
    }
}

TextFileContent DecodeTextFile(const QByteArray &bytes) {
    TextFileContent content;
    content.rawBytes = bytes;
    // UTF-32's little-endian mark begins as UTF-16's does: it is looked for first.
    for (const TextEncoding encoding :
         {TextEncoding::Utf8, TextEncoding::Utf32LE, TextEncoding::Utf32BE, TextEncoding::Utf16LE,
          TextEncoding::Utf16BE}) {
        if (bytes.startsWith(ByteOrderMark(encoding))) {
            content.encoding = encoding;
            content.hasByteOrderMark = true;
            break;
        }
    }
    if (!content.hasByteOrderMark)
        content.encoding = IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
    const QByteArrayView units = content.Units();
    const qsizetype unit = CodeUnitSize(content.encoding);
    if (units.size() >= unit)
        content.endsWithLineBreak =
            BeginsBreak(units.last(unit).data(), unit, IsBigEndian(content.encoding));
    return content;
}

QStringList TextFileContent::Lines() const {
    QStringList lines;
    lines.reserve(rawBytes.size() / 32 + 1);
    ForEachLine([&lines](const TextLine &line) { lines.append(line.text.toString()); });
    return lines;
}

TextFileContent ReadTextFile(const QString &path) {
    return DecodeTextFile(ReadFileBytes(path));
}

QByteArray EncodeLines(const QStringList &lines, TextEncoding encoding, bool byteOrderMark) {
    QString text;
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    text.reserve(size);
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    std::optional<QByteArray> body = EncodeText(text, encoding);
    if (!body) {
        encoding = TextEncoding::Utf8;
        byteOrderMark = true;
        body = text.toUtf8();
    }
    return byteOrderMark ? ByteOrderMark(encoding) + *body : *body;
}

} // namespace wfw
