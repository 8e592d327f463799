// SPDX-License-Identifier: GPL-3.0-or-later
// Escaping of entry texts for the RTF and LaTeX forms of the printable lists.
#pragma once

#include <QString>
#include <QStringList>

namespace wfw {

// Text for an RTF document that declares code page 1252: "\", "{" and "}" get a backslash,
// the other printable ASCII characters stay, every other character of Windows-1252 becomes
// \'xx (so "ä" is "\'e4") and any character beyond it \uN\'3f: N its signed UTF-16 unit,
// then "?" for readers without Unicode.
QString EscapeRtfUmlauts(const QString &text);

// Text for a LaTeX document that prints as itself under the list preamble: # $ % & _ { }
// get a backslash, ~ ^ \ and the quote characters (which ngerman or the fonts would turn
// into accents, shorthands or typographic quotes) become their text commands, doubled
// - < > , are kept from forming ligatures, and control characters below U+0020 become
// blanks. Accents written apart are joined to their letter first; a character the
// preamble cannot set (DEL, U+0080-U+009F, symbols and emoji its fonts lack) becomes
// kTexReplacement, and *replaced is then set.
QString EscapeTexSpecials(const QString &text, bool *replaced = nullptr);

// The text cut into lines of at most width characters, each escaped as above, for the rows
// of a LaTeX list: a table cell does not wrap, and one that grows wider than TeX can measure
// stops the list. A line ends at its last blank (which the cut takes the place of), a word
// longer than a line between two of its characters; a character and its accents stay
// together. A text that fits is one line.
QStringList EscapedTexLines(const QString &text, qsizetype width, bool *replaced = nullptr);

// What stands in a LaTeX list for a character the preamble cannot set.
inline constexpr char16_t kTexReplacement = u'?';

// Whether the list preamble (UTF-8 input, T1 fonts) sets the character.
bool TexSetsCharacter(char32_t c);

} // namespace wfw
