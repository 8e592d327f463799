// The text of a calendar file and its lines, read once and then only looked at.
#include "sources/IcsText.h"

#include "common/TextCodec.h"
#include "common/TextFile.h"

namespace wfw {

QString DecodeIcsBytes(const QByteArray &bytes) {
    if (bytes.startsWith("\xFF\xFE"))
        return DecodeText(bytes.mid(2), TextEncoding::Utf16LE);
    if (bytes.startsWith("\xFE\xFF"))
        return DecodeText(bytes.mid(2), TextEncoding::Utf16BE);
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    return DecodeText(body, IsValidUtf8(body) ? TextEncoding::Utf8 : TextEncoding::Windows1252);
}

QString ReadIcsText(const QString &fileName) {
    return DecodeIcsBytes(ReadTextFile(fileName).rawBytes);
}

QList<QStringView> IcsLineViews(QStringView text) {
    QList<QStringView> lines;
    lines.reserve(text.size() / 32 + 1);
    const QChar *data = text.data();
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < size && data[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

QList<QStringView> IcsLineViews(const QStringList &lines) {
    QList<QStringView> views;
    views.reserve(lines.size());
    for (const QString &line : lines)
        views.append(line);
    return views;
}

} // namespace wfw
