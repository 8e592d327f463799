// Reading and atomically replacing the user's text files, keeping their encoding.
#include "common/TextFile.h"

namespace wfw {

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
    if (units.size() >= unit) {
        const QByteArrayView last = units.last(unit);
        const qsizetype low = IsBigEndian(content.encoding) ? unit - 1 : 0;
        bool othersZero = true;
        for (qsizetype b = 0; b < unit; ++b)
            othersZero = othersZero && (b == low || last[b] == 0);
        content.endsWithLineBreak = othersZero && (last[low] == '\n' || last[low] == '\r');
    }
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
