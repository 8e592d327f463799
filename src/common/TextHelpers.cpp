// SPDX-License-Identifier: GPL-3.0-or-later
// Small text and path routines with 1-based positions in UTF-16 text.
#include "common/TextHelpers.h"

#include "common/TextCodec.h"

#include <QByteArray>
#include <QDir>
#include <QHash>
#include <cerrno>
#include <cstring>

namespace wfw {

// Searches, cuts, decodes, trims and splits strings held in UTF-16. The functions keep no text
// between calls, and several build on one another: TextAfterLast relies on LastPos, DigitsAt on
// DigitsValue, TrimControl on TrimControlView, and SplitLines on LineViews, which steps through
// the text with LineAt. Functions that return a QStringView only point into the caller's text,
// which must outlive the result.
int LastPos(const QString &sep, const QString &text) {
    if (sep.isEmpty() || text.isEmpty() || text.size() < sep.size())
        return 0;
    // Starts at the last place where sep still fits, so the first hit is the last occurrence, even
    // among overlapping ones: "aa" in "aaa" gives 2. The index must be signed, as it ends the loop
    // by going below 0.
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
    // pos is 1-based, so pos - 1 is where sep starts. For "/" in "a/b" pos is 2 and mid(2) gives
    // "b".
    return text.mid(pos - 1 + sep.size());
}

void CutToken(const QString &sep, QString &text, QString &token) {
    // An empty sep counts as absent. indexOf would find it at 0 and nothing would be removed, so a
    // caller cutting until text is empty would never finish.
    const qsizetype pos = sep.isEmpty() ? -1 : text.indexOf(sep);
    if (pos < 0) {
        token = text;
        text.clear();
        return;
    }
    // The token is copied before text is shortened. "a;b" gives "a" and leaves "b"; "a;" gives "a"
    // and leaves nothing, just as "a" does.
    token = text.left(pos);
    text.remove(0, pos + sep.size());
}

QString WithTrailingSlash(const QString &path) {
    const QChar separator = QDir::separator();
    // An empty path stays empty, since a separator alone would turn it into the root folder.
    if (path.isEmpty() || path.endsWith(separator))
        return path;
    return path + separator;
}

QString SysErrorText() {
    // errno is read right here, so call this before any other library call that may overwrite it.
    return SysErrorText(errno);
}

QString SysErrorText(int errorCode) {
    if (errorCode == 0)
        return {};
    // The errors a user of this program can meet, worded for the user; the rest as the C
    // library words them.
    static const QHash<int, QString> german = {
        {EPERM, QStringLiteral("Die Aktion ist nicht erlaubt.")},
        {ENOENT, QStringLiteral("Die Datei oder der Ordner existiert nicht.")},
        {EIO, QStringLiteral("Ein- oder Ausgabefehler des Datenträgers.")},
        {E2BIG, QStringLiteral("Die Liste der Parameter ist zu lang.")},
        {ENOEXEC, QStringLiteral("Die Datei ist kein ausführbares Programm.")},
        {ENOMEM, QStringLiteral("Der Arbeitsspeicher reicht nicht aus.")},
        {EACCES, QStringLiteral("Zugriff verweigert: Die Rechte reichen nicht aus.")},
        {EBUSY, QStringLiteral("Das Gerät oder die Datei ist belegt.")},
        {EEXIST, QStringLiteral("Die Datei existiert bereits.")},
        {ENOTDIR, QStringLiteral("Ein Teil des Pfades ist kein Ordner.")},
        {EISDIR, QStringLiteral("Das ist ein Ordner, keine Datei.")},
        {EINVAL, QStringLiteral("Ungültiges Argument.")},
        {EMFILE, QStringLiteral("Das Programm hat zu viele Dateien geöffnet.")},
        {ENFILE, QStringLiteral("Im System sind zu viele Dateien geöffnet.")},
        {ETXTBSY, QStringLiteral("Die Programmdatei ist belegt.")},
        {EFBIG, QStringLiteral("Die Datei ist zu groß.")},
        {ENOSPC, QStringLiteral("Auf dem Datenträger ist kein Platz mehr.")},
        {EROFS, QStringLiteral("Der Datenträger ist schreibgeschützt.")},
        {ENAMETOOLONG, QStringLiteral("Der Dateiname ist zu lang.")},
        {ELOOP, QStringLiteral("Zu viele symbolische Verknüpfungen im Pfad.")},
        {EDQUOT, QStringLiteral("Das Speicherkontingent auf dem Datenträger ist erschöpft.")},
        {ESTALE, QStringLiteral("Die Datei auf dem Netzlaufwerk ist nicht mehr gültig.")},
        {EAGAIN, QStringLiteral("Die Ressource ist vorübergehend nicht verfügbar.")},
        {EINTR, QStringLiteral("Der Vorgang wurde unterbrochen.")},
    };
    // Known codes end here; the C library's wording below follows the system's language.
    if (const auto it = german.constFind(errorCode); it != german.constEnd())
        return *it + QLatin1Char('\n');
    char buffer[1024];
    // GNU strerror_r may return a static string instead of filling the buffer.
    const char *message = strerror_r(errorCode, buffer, sizeof buffer);
    return QString::fromLocal8Bit(message) + QLatin1Char('\n');
}

QString DecodeUtf8Text(const QString &line) {
    // The line came from the 8-bit code page: turn it back into bytes and decode the
    // valid UTF-8 sequences, leaving every other byte as the character it already was.
    bool onlyAscii = true;
    // Pure ASCII reads the same in both encodings, so such lines skip the conversion.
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
    // "Ã¼" becomes the bytes C3 BC again, which decode to "ü".
    return DecodeUtf8Lenient(*bytes);
}

QStringView TrimControlView(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    // For text made up only of blanks, begin has already reached end, so this loop does nothing
    // and the result is an empty view.
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.sliced(begin, end - begin);
}

QString ShowControlsAsSigns(QString text) {
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\t')
            continue;
        // The pictures lie in the same order as the C0 codes: ESC, 0x1B, becomes U+241B. DEL does
        // not fit that sum and needs its own case.
        if (u < 0x20)
            c = QChar(char16_t(0x2400 + u));
        else if (u == 0x7F)
            c = QChar(char16_t(0x2421));
        else if ((u >= 0x80 && u <= 0x9F) || (u >= 0x202A && u <= 0x202E) ||
                 (u >= 0x2066 && u <= 0x2069) || u == 0x200F || u == 0x061C)
            c = QChar(char16_t(0xFFFD));
    }
    return text;
}

QString TrimControl(const QString &text) {
    const QStringView trimmed = TrimControlView(text);
    // When nothing was trimmed, the original string is returned, which shares its data instead of
    // copying the characters.
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

int DigitsValue(QStringView text) {
    // Nine digits give at most 999999999, which fits a 32-bit int; a tenth could overflow value
    // below.
    if (text.isEmpty() || text.size() > 9)
        return -1;
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

int DigitsAt(QStringView text, qsizetype pos, qsizetype count) {
    // Checked first because sliced requires a range inside the text. A count of 0 passes here but
    // still gives -1, as DigitsValue rejects empty text.
    if (pos < 0 || count < 0 || pos + count > text.size())
        return -1;
    return DigitsValue(text.sliced(pos, count));
}

LineSpan LineAt(QStringView text, qsizetype pos) {
    const qsizetype size = text.size();
    qsizetype textEnd = pos;
    while (textEnd < size && text.at(textEnd) != QLatin1Char('\r') &&
           text.at(textEnd) != QLatin1Char('\n'))
        ++textEnd;
    qsizetype end = textEnd;
    // CR LF counts as one break: "ab\r\ncd" from 0 gives textEnd 2 and end 4. Without a break, end
    // stays equal to textEnd at the end of the text.
    if (end < size)
        end += text.at(end) == QLatin1Char('\r') && end + 1 < size &&
                       text.at(end + 1) == QLatin1Char('\n')
                   ? 2
                   : 1;
    return {pos, textEnd, end};
}

QList<QStringView> LineViews(QStringView text) {
    QList<QStringView> lines;
    lines.reserve(text.size() / 32 + 1);
    // LineAt moves past at least one character whenever pos is inside the text, so the loop ends.
    // "a\n\nb" gives three lines, the middle one empty; empty text gives none.
    for (qsizetype pos = 0; pos < text.size();) {
        const LineSpan line = LineAt(text, pos);
        lines.append(text.sliced(line.begin, line.textEnd - line.begin));
        pos = line.end;
    }
    return lines;
}

QStringList SplitLines(QStringView text) {
    QStringList lines;
    for (const QStringView line : LineViews(text))
        lines.append(line.toString());
    return lines;
}

QString UnescapeText(QStringView text, QStringView lineBreak) {
    if (!text.contains(QLatin1Char('\\')))
        return text.toString();
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash as the last character has nothing to escape and is kept.
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            result += c;
            continue;
        }
        // Both characters are consumed together, so an escaped backslash followed by n yields a
        // backslash and an n, not a line break.
        const QChar next = text.at(++i);
        if (next == QLatin1Char('n') || next == QLatin1Char('N')) {
            result += lineBreak;
        } else if (next == QLatin1Char('\\') || next == QLatin1Char(',') ||
                   next == QLatin1Char(';') || next == QLatin1Char(':')) {
            result += next;
        } else {
            result += c; // not an escape: both characters stay
            result += next;
        }
    }
    return result;
}

QString UpperAscii(const QString &text) {
    QString result = text;
    for (QChar &c : result) {
        // Lower and upper case lie 0x20 apart in ASCII. Umlauts and ß stay as they are, so the
        // length never changes.
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 0x20);
    }
    return result;
}

} // namespace wfw
