// SPDX-License-Identifier: GPL-3.0-or-later
// Small text and path routines with 1-based positions in UTF-16 text.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace wfw {

// Position of the last occurrence of sep in text (1-based); 0 when absent or either is empty.
int LastPos(const QString &sep, const QString &text);

// The part of text after the last occurrence of sep; empty when sep does not occur.
QString TextAfterLast(const QString &sep, const QString &text);

// Cuts the part before the first sep off the front of text into token (sep removed too);
// without sep the whole text becomes the token and text becomes empty.
void CutToken(const QString &sep, QString &text, QString &token);

// The path with the platform's folder separator appended unless it already ends in one.
QString WithTrailingSlash(const QString &path);

// The message for the calling thread's last error code (errno), in German whatever the
// system's language, ending with a line break; empty for 0.
QString SysErrorText();
QString SysErrorText(int errorCode);

// A line as read in the 8-bit code page, with the UTF-8 sequences in it decoded.
QString DecodeUtf8Text(const QString &line);

// Removes blanks and control characters (everything up to U+0020) at both ends.
QString TrimControl(const QString &text);
QStringView TrimControlView(QStringView text);

// Outside text (a calendar's summary, a card's name) made safe to show: every control
// character but the line feed and the tab becomes a visible sign, so that none switches a
// terminal's screen, rings its bell or cuts the text: C0 and DEL as their pictures
// (U+2400-U+2421), C1, the bidirectional embeddings, overrides and isolates (U+202A-
// U+202E, U+2066-U+2069) and the right-to-left marks (U+200F, U+061C), which would turn the
// text around it, as U+FFFD. The left-to-right mark only keeps the terminal's own direction.
QString ShowControlsAsSigns(QString text);

// Upper-cases the ASCII letters a-z only.
QString UpperAscii(const QString &text);

// The number that the whole of text writes in ASCII digits; -1 when text is empty, holds
// anything else, or has more than nine digits.
int DigitsValue(QStringView text);
// The same for the count characters at pos; -1 when they run past the end.
int DigitsAt(QStringView text, qsizetype pos, qsizetype count);

// One line of a text: where it begins, where its text ends (before the line break) and
// where the next one begins. Lines end at CR LF, CR or LF.
struct LineSpan {
    qsizetype begin;
    qsizetype textEnd;
    qsizetype end;
};
LineSpan LineAt(QStringView text, qsizetype pos);
// Every line of a text, as views into it; a final line break starts no further line.
QList<QStringView> LineViews(QStringView text);
QStringList SplitLines(QStringView text);

// A text value of a calendar or a contact card as its writer meant it: "\\", "\,", "\;"
// and "\:" stand for the character itself, "\n" and "\N" for lineBreak; any other
// backslash stays as it is.
QString UnescapeText(QStringView text, QStringView lineBreak);

} // namespace wfw
