// SPDX-License-Identifier: GPL-3.0-or-later
// Escaping of entry texts for the RTF and LaTeX forms of the printable lists.
#include "lists/ListEscapes.h"

#include "common/TextCodec.h"

#include <optional>
#include <utility>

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

// The characters beyond ASCII that LaTeX's UTF-8 input declares for the encodings the
// preamble loads (OT1, OML, OMS, T1, TS1), as ranges; any other stops pdflatex.
constexpr std::pair<char32_t, char32_t> kTexCharacters[] = {
    {0x00A0, 0x0125}, {0x0128, 0x0137}, {0x0139, 0x013E}, {0x0141, 0x0148}, {0x014A, 0x0165},
    {0x0168, 0x017E}, {0x0192, 0x0192}, {0x01C4, 0x01D4}, {0x01E2, 0x01E3}, {0x01E6, 0x01EB},
    {0x01F0, 0x01F0}, {0x01F4, 0x01F5}, {0x0218, 0x021B}, {0x0232, 0x0233}, {0x0237, 0x0237},
    {0x02C7, 0x02C7}, {0x02D8, 0x02D9}, {0x02DB, 0x02DB}, {0x02DD, 0x02DD}, {0x0E3F, 0x0E3F},
    {0x1E02, 0x1E03}, {0x1E0D, 0x1E0D}, {0x1E1E, 0x1E21}, {0x1E25, 0x1E25}, {0x1E30, 0x1E31},
    {0x1E37, 0x1E37}, {0x1E43, 0x1E43}, {0x1E45, 0x1E45}, {0x1E47, 0x1E47}, {0x1E5B, 0x1E5B},
    {0x1E63, 0x1E63}, {0x1E6D, 0x1E6D}, {0x1E8E, 0x1E91}, {0x1E9E, 0x1E9E}, {0x1EF2, 0x1EF3},
    {0x2010, 0x2016}, {0x2018, 0x201A}, {0x201C, 0x201E}, {0x2020, 0x2022}, {0x2030, 0x2031},
    {0x2039, 0x203B}, {0x203D, 0x203D}, {0x2044, 0x2044}, {0x204E, 0x204E}, {0x2052, 0x2052},
    {0x20A1, 0x20A1}, {0x20A4, 0x20A4}, {0x20A6, 0x20A6}, {0x20A9, 0x20A9}, {0x20AB, 0x20AC},
    {0x20B1, 0x20B1}, {0x2103, 0x2103}, {0x2116, 0x2117}, {0x211E, 0x211E}, {0x2120, 0x2120},
    {0x2122, 0x2122}, {0x2126, 0x2127}, {0x212E, 0x212E}, {0x2190, 0x2193}, {0x2329, 0x232A},
    {0x2422, 0x2423}, {0x25E6, 0x25E6}, {0x25EF, 0x25EF}, {0x266A, 0x266A}, {0x27E8, 0x27E9},
    {0x3008, 0x3009}, {0xFB00, 0xFB06},
};

} // namespace

bool TexSetsCharacter(char32_t c) {
    if (c >= 0x20 && c < 0x7F)
        return true;
    for (const auto &[first, last] : kTexCharacters)
        if (c >= first && c <= last)
            return true;
    return false;
}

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

QString EscapeTexSpecials(const QString &input, bool *replaced) {
    // "e" and a combining accent are one "é" that the fonts have.
    const QString text = input.normalized(QString::NormalizationForm_C);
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
        default: {
            const bool pair = c.isHighSurrogate() && next.isLowSurrogate();
            const char32_t code = pair ? QChar::surrogateToUcs4(c, next) : c.unicode();
            if (code < 0x20) {
                result += QLatin1Char(' ');
            } else if (TexSetsCharacter(code)) {
                result += c;
                if (pair)
                    result += next;
            } else {
                result += QChar(kTexReplacement);
                if (replaced)
                    *replaced = true;
            }
            if (pair)
                ++i;
        }
        }
    }
    return result;
}

QStringList EscapedTexLines(const QString &input, qsizetype width, bool *replaced) {
    const QString text = input.normalized(QString::NormalizationForm_C);
    const qsizetype n = text.size();
    QStringList lines;
    qsizetype start = 0;
    for (;;) {
        // The end after width characters: a pair of surrogates is one, and the accents
        // that follow a character go with it.
        qsizetype end = start;
        for (qsizetype count = 0; end < n && count < width; ++count) {
            end +=
                text.at(end).isHighSurrogate() && end + 1 < n && text.at(end + 1).isLowSurrogate()
                    ? 2
                    : 1;
            while (end < n && text.at(end).isMark())
                ++end;
        }
        if (end >= n) {
            lines << EscapeTexSpecials(text.sliced(start), replaced);
            return lines;
        }
        const qsizetype blank = text.lastIndexOf(QLatin1Char(' '), end);
        if (blank > start) {
            lines << EscapeTexSpecials(text.sliced(start, blank - start), replaced);
            start = blank + 1;
            while (start < n && text.at(start) == QLatin1Char(' '))
                ++start;
            if (start == n)
                return lines;
        } else {
            lines << EscapeTexSpecials(text.sliced(start, end - start), replaced);
            start = end;
        }
    }
}

} // namespace wfw
