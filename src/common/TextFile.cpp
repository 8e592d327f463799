// Reading and atomically replacing the user's text files, keeping their encoding.
#include "common/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace wfw {

TextFileContent DecodeTextFile(const QByteArray &bytes) {
    TextFileContent content;
    content.rawBytes = bytes;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        content.encoding = TextEncoding::Utf8;
        content.hasByteOrderMark = true;
    } else if (bytes.startsWith("\xFF\xFE")) {
        content.encoding = TextEncoding::Utf16LE;
        content.hasByteOrderMark = true;
    } else if (bytes.startsWith("\xFE\xFF")) {
        content.encoding = TextEncoding::Utf16BE;
        content.hasByteOrderMark = true;
    } else {
        content.encoding = IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
    }
    const QByteArrayView body = content.Body();
    if (content.encoding == TextEncoding::Utf16LE || content.encoding == TextEncoding::Utf16BE) {
        const bool bigEndian = content.encoding == TextEncoding::Utf16BE;
        if (body.size() >= 2 && body.size() % 2 == 0) {
            const char high = body[body.size() - (bigEndian ? 2 : 1)];
            const char low = body[body.size() - (bigEndian ? 1 : 2)];
            content.endsWithLineBreak = high == 0 && (low == '\n' || low == '\r');
        }
    } else {
        content.endsWithLineBreak = body.endsWith('\n') || body.endsWith('\r');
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2")
                            .arg(path, file.errorString())
                            .toStdString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("Fehler beim Lesen der Datei %1: %2")
                            .arg(path, file.errorString())
                            .toStdString());
    return DecodeTextFile(bytes);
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

void WriteFileAtomic(const QString &path, const QByteArray &bytes) {
    // Keep the old file's permissions on the replacement.
    const bool existed = QFileInfo::exists(path);
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2")
                            .arg(path, file.errorString())
                            .toStdString());
    // commit() does not see a failed flush (full disk): it would rename a truncated file
    // over the old one. Flush first and give up while the old file is still whole.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
        throw FileError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2")
                            .arg(path, file.errorString())
                            .toStdString());
    if (existed)
        QFile::setPermissions(path, permissions);
}

} // namespace wfw
