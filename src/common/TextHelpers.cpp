// Small text and path routines with 1-based positions in UTF-16 text.
#include "common/TextHelpers.h"

#include "common/TextCodec.h"

#include <QByteArray>
#include <QDir>
#include <cerrno>
#include <cstring>

namespace wfw {

int LastPos(const QString &sep, const QString &text) {
    if (sep.isEmpty() || text.isEmpty() || text.size() < sep.size())
        return 0;
    for (qsizetype i = text.size() - sep.size(); i >= 0; --i) {
        if (QStringView(text).mid(i, sep.size()) == sep)
            return int(i + 1);
    }
    return 0;
}

QString TextAfterLast(const QString &sep, const QString &text) {
    const int pos = LastPos(sep, text);
    if (pos == 0)
        return {};
    return text.mid(pos - 1 + sep.size());
}

void CutToken(const QString &sep, QString &text, QString &token) {
    const qsizetype pos = sep.isEmpty() ? -1 : text.indexOf(sep);
    if (pos < 0) {
        token = text;
        text.clear();
        return;
    }
    token = text.left(pos);
    text.remove(0, pos + sep.size());
}

QString AddBackslash(const QString &path) {
    const QChar separator = QDir::separator();
    if (path.isEmpty() || path.endsWith(separator))
        return path;
    return path + separator;
}

QString SysErrorText() {
    return SysErrorText(errno);
}

QString SysErrorText(int errorCode) {
    if (errorCode == 0)
        return {};
    char buffer[1024];
    // GNU strerror_r may return a static string instead of filling the buffer.
    const char *message = strerror_r(errorCode, buffer, sizeof buffer);
    return QString::fromLocal8Bit(message) + QLatin1Char('\n');
}

QString DecodeUtf8Text(const QString &line) {
    // The line came from the 8-bit code page: turn it back into bytes and decode the
    // valid UTF-8 sequences, leaving every other byte as the character it already was.
    bool onlyAscii = true;
    for (QChar c : line) {
        if (c.unicode() >= 0x80) {
            onlyAscii = false;
            break;
        }
    }
    if (onlyAscii)
        return line;
    const std::optional<QByteArray> bytes = EncodeWindows1252(line);
    if (!bytes)
        return line; // already holds characters beyond the code page: decoded before
    return DecodeUtf8Lenient(*bytes);
}

QStringView TrimControlView(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.sliced(begin, end - begin);
}

QString TrimControl(const QString &text) {
    const QStringView trimmed = TrimControlView(text);
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

QString UpperAscii(const QString &text) {
    QString result = text;
    for (QChar &c : result) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 0x20);
    }
    return result;
}

} // namespace wfw
