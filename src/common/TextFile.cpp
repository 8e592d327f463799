// Reading and atomically replacing the user's text files, keeping their encoding.
#include "common/TextFile.h"

#include "common/TextHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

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

namespace {

// The reason of a failed file operation in German: the system's error code where the
// operation left one, else Qt's own description.
QString FailureReason(int error, const QFileDevice &file) {
    return error != 0 ? SysErrorText(error).trimmed() : file.errorString();
}

} // namespace

TextFileContent ReadTextFile(const QString &path) {
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2")
                            .arg(path, FailureReason(errno, file))
                            .toStdString());
    errno = 0;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("Fehler beim Lesen der Datei %1: %2")
                            .arg(path, FailureReason(errno, file))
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
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2")
                            .arg(path, FailureReason(errno, file))
                            .toStdString());
    // commit() does not see a failed flush (full disk): it would rename a truncated file
    // over the old one. Flush first and give up while the old file is still whole.
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
        throw FileError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2")
                            .arg(path, FailureReason(errno, file))
                            .toStdString());
    if (existed)
        QFile::setPermissions(path, permissions);
}

} // namespace wfw
