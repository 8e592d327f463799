// Escaping of entry texts for the RTF and LaTeX forms of the printable lists.
#pragma once

#include <QString>

namespace wfw {

// Text for an RTF document that declares code page 1252: "\", "{" and "}" get a backslash,
// the other printable ASCII characters stay, every other character of Windows-1252 becomes
// \'xx (so "ä" is "\'e4") and any character beyond it \uN\'3f: N its signed UTF-16 unit,
// then "?" for readers without Unicode.
QString EscapeRtfUmlauts(const QString &text);

// Text for a LaTeX document that prints as itself under the list preamble: # $ % & _ { }
// get a backslash, ~ ^ \ and the quote characters (which ngerman or the fonts would turn
// into accents, shorthands or typographic quotes) become their text commands, doubled
// - < > , are kept from forming ligatures, and control characters become blanks.
QString EscapeTexSpecials(const QString &text);

} // namespace wfw
