// Escaping of entry texts for the RTF and LaTeX forms of the printable lists.
#include "lists/ListEscapes.h"

#include "common/TextCodec.h"

#include <optional>

namespace wfw {
namespace {

// The byte of a character in Windows-1252; nothing when the code page lacks it.
std::optional<unsigned char> Windows1252Byte(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<unsigned char>(u);
    for (int b = 0x80; b < 0xA0; ++b) {
        if (Windows1252Char(static_cast<unsigned char>(b)) == c)
            return static_cast<unsigned char>(b);
    }
    return std::nullopt;
}

} // namespace

QString EscapeRtfUmlauts(const QString &text) {
    static const char kHex[] = "0123456789abcdef";
    QString result;
    result.reserve(text.size() + text.size() / 4);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            result += QLatin1Char('\\');
            result += c;
        } else if (u >= 0x20 && u < 0x7F) {
            result += c;
        } else if (const auto byte = Windows1252Byte(c)) {
            result += QLatin1String("\\'");
            result += QLatin1Char(kHex[*byte >> 4]);
            result += QLatin1Char(kHex[*byte & 0xF]);
        } else {
            // RTF numbers are signed 16-bit. The "?" that readers without \u show is
            // written as \'3f: some readers skip the rest of the word after a bare "?".
            result += QLatin1String("\\u");
            result += QString::number(static_cast<qint16>(u));
            result += QLatin1String("\\'3f");
        }
    }
    return result;
}

QString EscapeTexSpecials(const QString &text) {
    QString result;
    result.reserve(text.size() + text.size() / 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        switch (c.unicode()) {
        case '#':
        case '$':
        case '%':
        case '&':
        case '_':
        case '{':
        case '}':
            result += QLatin1Char('\\');
            result += c;
            break;
        case '~':
            result += QLatin1String("\\textasciitilde{}");
            break;
        case '^':
            result += QLatin1String("\\textasciicircum{}");
            break;
        case '\\':
            result += QLatin1String("\\textbackslash{}");
            break;
        case '"':
            // ngerman makes " the start of its shorthands ("a for ä).
            result += QLatin1String("\\textquotedbl{}");
            break;
        case '`':
            result += QLatin1String("\\textasciigrave{}");
            break;
        case '\'':
            result += QLatin1String("\\textquotesingle{}");
            break;
        case '-':
        case '<':
        case '>':
        case ',':
            // "--", "<<", ">>" and ",," are dashes and quotes in the list's fonts.
            result += c;
            if (next == c)
                result += QLatin1String("{}");
            break;
        default:
            result += c.unicode() < 0x20 ? QChar(QLatin1Char(' ')) : c;
        }
    }
    return result;
}

} // namespace wfw
