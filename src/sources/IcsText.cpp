// The text of a calendar file and its lines, read once and then only looked at.
#include "sources/IcsText.h"

#include "common/TextCodec.h"
#include "common/TextFile.h"

namespace wfw {

QString DecodeIcsBytes(const QByteArray &bytes) {
    const TextFileContent content = DecodeTextFile(bytes);
    // Folding may have split a character of a UTF-8 calendar: such a file is read byte for
    // byte, and the joined line decodes the character again.
    if (content.encoding == TextEncoding::Utf8 && content.hasByteOrderMark &&
        !IsValidUtf8(content.Body().toByteArray()))
        return DecodeText(content.Body().toByteArray(), TextEncoding::Windows1252);
    return content.Text();
}

QString ReadIcsText(const QString &fileName) {
    return DecodeIcsBytes(ReadTextFile(fileName).rawBytes);
}

QList<QStringView> IcsLineViews(const QStringList &lines) {
    QList<QStringView> views;
    views.reserve(lines.size());
    for (const QString &line : lines)
        views.append(line);
    return views;
}

} // namespace wfw
