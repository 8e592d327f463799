// SPDX-License-Identifier: GPL-3.0-or-later
// Escaping of entry texts for the RTF and LaTeX lists.
#include "lists/ListEscapes.h"

#include <gtest/gtest.h>

namespace wfw {
namespace {

struct Escape {
    const char *text;
    const char *escaped;
};

TEST(ListEscapes, RtfKeepsEveryCharacterUnderCodePage1252) {
    const Escape cases[] = {
        {"Fleißig", R"(Flei\'dfig)"},
        {"äöüÄÖÜß", R"(\'e4\'f6\'fc\'c4\'d6\'dc\'df)"},
        {"Müller & Söhne_1 100% $ # ~ ^", R"(M\'fcller & S\'f6hne_1 100% $ # ~ ^)"},
        // Braces and backslashes in a name would open groups and control words.
        {R"(Kessel{Flick} C:\Pfad)", R"(Kessel\{Flick\} C:\\Pfad)"},
        {"€ 5", R"(\'80 5)"},
        {"Łukasz Dvořák", R"(\u321\'3fukasz Dvo\u345\'3f\'e1k)"},
        // Beyond the 16 bits of \u: both halves of the pair, as signed numbers.
        {"\xF0\x9F\x98\x80!", R"(\u-10179\'3f\u-8704\'3f!)"},
        {"a\tb", R"(a\'09b)"},
    };
    for (const Escape &c : cases)
        EXPECT_EQ(EscapeRtfUmlauts(QString::fromUtf8(c.text)), QString::fromUtf8(c.escaped))
            << c.text;
}

TEST(ListEscapes, TexPrintsEverySpecialCharacterAsItself) {
    const Escape cases[] = {
        {"Müller & Söhne", R"(Müller \& Söhne)"},
        {"Anna_Maria", R"(Anna\_Maria)"},
        {"#1 $5 50% {x}", R"(\#1 \$5 50\% \{x\})"},
        {"~a^b", R"(\textasciitilde{}a\textasciicircum{}b)"},
        // A backslash never starts a command; one already before "&" is printed too.
        {R"(C:\Pfad \& \textbf)",
         R"(C:\textbackslash{}Pfad \textbackslash{}\& \textbackslash{}textbf)"},
        // ngerman's shorthands and the fonts' quote ligatures.
        {R"("Q" 'e` ,,y)",
         R"(\textquotedbl{}Q\textquotedbl{} \textquotesingle{}e\textasciigrave{} ,{},y)"},
        {"A--B <<x>> a-b", "A-{}-B <{}<x>{}> a-b"},
        {"Łukasz Dvořák", "Łukasz Dvořák"},
        {"a\tb\nc", "a b c"},
    };
    for (const Escape &c : cases) {
        bool replaced = false;
        EXPECT_EQ(EscapeTexSpecials(QString::fromUtf8(c.text), &replaced),
                  QString::fromUtf8(c.escaped))
            << c.text;
        EXPECT_FALSE(replaced) << c.text;
    }
}

TEST(ListEscapes, TexReplacesWhatThePreambleCannotSet) {
    const struct {
        const char *text;
        const char *escaped;
        bool replaced;
    } cases[] = {
        {"Del\x7F"
         "ta",
         "Del?ta", true},
        {"Ne\xC2\x85l", "Ne?l", true},                   // U+0085, a C1 control
        {"Schnee\xE2\x98\x83mann", "Schnee?mann", true}, // ☃
        {"Lach\xF0\x9F\x98\x80"
         "en",
         "Lach?en", true},               // 😀: one sign for the pair
        {"Jose\xCC\x81", "José", false}, // e and a combining accent
        {"\xE2\x82\xAC 5 \xE2\x80\x9EZitat\xE2\x80\x9C", "€ 5 „Zitat“", false},
        {"\xE1\xBA\x9E", "ẞ", false},
    };
    for (const auto &c : cases) {
        bool replaced = false;
        EXPECT_EQ(EscapeTexSpecials(QString::fromUtf8(c.text), &replaced),
                  QString::fromUtf8(c.escaped))
            << c.text;
        EXPECT_EQ(replaced, c.replaced) << c.text;
    }
}

// The rows of a long LaTeX entry: cut at the last blank that lets a row fit, else between
// two characters, never inside a character of two code units or before its accent; each
// row escaped on its own.
TEST(ListEscapes, EscapedTexLinesWrapAtBlanksAndKeepCharactersWhole) {
    const struct {
        const char *text;
        qsizetype width;
        QStringList lines; // before escaping
    } cases[] = {
        {"kurz", 90, {"kurz"}},
        {"", 5, {""}},
        {"ab cd  ef", 5, {"ab cd", "ef"}},
        {"abcdef gh", 4, {"abcd", "ef", "gh"}},
        {"a & b_c", 3, {"a &", "b_c"}},
        {"q\xCC\x81q\xCC\x81q\xCC\x81", 2, {"q\xCC\x81q\xCC\x81", "q\xCC\x81"}},
        {"\xC5\x81\xC5\x81\xC5\x81", 2, {"\xC5\x81\xC5\x81", "\xC5\x81"}},
        {"\xF0\x9D\x90\x80\xF0\x9D\x90\x80x", 1, {"\xF0\x9D\x90\x80", "\xF0\x9D\x90\x80", "x"}},
    };
    for (const auto &c : cases) {
        QStringList expected;
        for (const QString &line : c.lines)
            expected << EscapeTexSpecials(line);
        EXPECT_EQ(EscapedTexLines(QString::fromUtf8(c.text), c.width), expected) << c.text;
    }
}

} // namespace
} // namespace wfw
