// SPDX-License-Identifier: GPL-3.0-or-later
// Text, path and date helpers: positions, tokens, separators, the German date form.
#include "common/DateHelpers.h"
#include "common/TextHelpers.h"

#include <cerrno>
#include <gtest/gtest.h>

using namespace wfw;

// Positions count from 1 so that 0 can mean "not found". The last "ab" in "abab" starts at index 2
// and is reported as 3. An empty search text also gives 0, unlike QString::lastIndexOf, which
// would find it at the end.
TEST(TextHelpers, LastPosFindsTheLastOccurrence) {
    EXPECT_EQ(LastPos(":", "a:b:c"), 4);
    EXPECT_EQ(LastPos("ab", "abab"), 3);
    EXPECT_EQ(LastPos("", "abc"), 0);
    EXPECT_EQ(LastPos("abcd", "abc"), 0);
    EXPECT_EQ(LastPos(":", ""), 0);
    EXPECT_EQ(LastPos("x", "abc"), 0);
}

// TextAfterLast splits at the last separator, CutToken at the first. They also differ when it is
// missing: TextAfterLast returns nothing, while CutToken hands over the whole text as the token
// and empties the rest.
TEST(TextHelpers, TextAfterLastAndCutTokenSplitDifferently) {
    EXPECT_EQ(TextAfterLast("=", "a=b=c"), "c");
    EXPECT_EQ(TextAfterLast(":", "DTSTART:"), "");
    EXPECT_EQ(TextAfterLast(":", "no colon"), "");

    QString text = "a=b=c";
    QString token;
    // Both variables are changed: the token is taken off the front of text along with its
    // separator, so repeated calls walk through a list.
    CutToken("=", text, token);
    EXPECT_EQ(token, "a");
    EXPECT_EQ(text, "b=c");

    text = "FREQ=YEARLY;INTERVAL=2";
    CutToken(";", text, token);
    EXPECT_EQ(token, "FREQ=YEARLY");
    EXPECT_EQ(text, "INTERVAL=2");

    text = "FREQ=WEEKLY";
    CutToken(";", text, token);
    EXPECT_EQ(token, "FREQ=WEEKLY");
    EXPECT_EQ(text, "");
}

TEST(TextHelpers, SysErrorTextSpeaksGermanWhateverTheSystemLanguage) {
    EXPECT_EQ(SysErrorText(ENOSPC), "Auf dem Datenträger ist kein Platz mehr.\n");
    EXPECT_EQ(SysErrorText(EACCES), "Zugriff verweigert: Die Rechte reichen nicht aus.\n");
    EXPECT_EQ(SysErrorText(0), "");
    // An error without a German wording keeps the system's, never an empty text.
    EXPECT_TRUE(SysErrorText(EXDEV).endsWith('\n'));
    // The newline alone would satisfy the check above; a size over 1 proves there are words before
    // it.
    EXPECT_GT(SysErrorText(EXDEV).size(), 1);
}

TEST(TextHelpers, WithTrailingSlashAppendsOneSeparator) {
    EXPECT_EQ(WithTrailingSlash("/opt/Wiegenfestwacht"), "/opt/Wiegenfestwacht/");
    EXPECT_EQ(WithTrailingSlash("/"), "/");
    // An empty path must stay empty, since a slash would turn it into the root folder.
    EXPECT_EQ(WithTrailingSlash(""), "");
}

TEST(TextHelpers, TrimControlRemovesBlanksAndControlsAtBothEnds) {
    EXPECT_EQ(TrimControl("\t  Heute\r\n"), "Heute");
    // Only the ends are trimmed: the inner CR and tab stay, the final CR goes.
    EXPECT_EQ(TrimControl("Satz\r\tNotiz\r"), "Satz\r\tNotiz");
    EXPECT_EQ(TrimControl(" \r\n"), "");
}

// A name with a right-to-left override would show the rest of the reminder reversed; an
// isolate would hide where the name ends. Both kinds of control show as signs.
TEST(TextHelpers, ShowControlsAsSignsShowsBidirectionalControlsToo) {
    // Controls below 0x20 become the sign at U+2400 plus their code, so 0x1B gives U+241B; 0x7F
    // gives U+2421. Controls without such a sign become U+FFFD. Tab and line feed pass unchanged,
    // but a carriage return is shown.
    const struct {
        const char16_t *text;
        const char16_t *shown;
    } cases[] = {
        {u"Max\x1b[?1049h\x07\tMuster\n", u"Max\u241b[?1049h\u2407\tMuster\n"},
        {u"Ende\x7f\x85\x9f\r", u"Ende\u2421\uFFFD\uFFFD\u240d"},
        {u"Anna \u202Egnuldeirf\u202C Alt", u"Anna \uFFFDgnuldeirf\uFFFD Alt"},
        {u"\u202A\u202B\u202D \u2066\u2067\u2068\u2069",
         u"\uFFFD\uFFFD\uFFFD \uFFFD\uFFFD\uFFFD\uFFFD"},
        // A right-to-left mark after a name turns the date and the count behind it around.
        {u"Max\u200F 14.12. \u061C45.", u"Max\uFFFD 14.12. \uFFFD45."},
        // The left-to-right mark keeps the terminal's direction; Arabic and Hebrew text stay.
        {u"\u200E\u2029 \u05E9\u05DC\u05D5\u05DD", u"\u200E\u2029 \u05E9\u05DC\u05D5\u05DD"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ShowControlsAsSigns(QString::fromUtf16(c.text)), QString::fromUtf16(c.shown));
}

TEST(TextHelpers, DecodeUtf8TextDecodesWhatTheCodePageReadWrongly) {
    // "Müller" as UTF-8 bytes read as Windows-1252 reads "MÃ¼ller".
    EXPECT_EQ(DecodeUtf8Text(QString::fromUtf8("SUMMARY:Geburtstag von M\xC3\x83\xC2\xBCller")),
              QString::fromUtf8("SUMMARY:Geburtstag von Müller"));
    EXPECT_EQ(DecodeUtf8Text("plain ASCII"), "plain ASCII");
    // A lone code-page character that is no UTF-8 sequence stays as it is.
    EXPECT_EQ(DecodeUtf8Text(QString::fromUtf8("Gr\xC3\xBC\xC3\x9F")), QString::fromUtf8("Grüß"));
}

// A break ends a line rather than separating two, so a final one adds no empty line. CR LF counts
// as one break, while LF CR is two and gives two empty lines.
TEST(TextHelpers, LinesEndAtCrLfCrAndLf) {
    EXPECT_EQ(SplitLines(u"a\r\nb\rc\nd"), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines(u"a\r\n\r\nb\r\n"), QStringList({"a", "", "b"}));
    EXPECT_EQ(SplitLines(u"\n\r"), QStringList({"", ""}));
    EXPECT_EQ(SplitLines(u""), QStringList());
    const LineSpan line = LineAt(u"ab\r\ncd", 0);
    // textEnd stops before the break and end lies behind it, where the next line starts; without a
    // break, end is the text's length.
    EXPECT_EQ(line.textEnd, 2);
    EXPECT_EQ(line.end, 4);
    EXPECT_EQ(LineAt(u"ab\r\ncd", 4).end, 6);
}

// With signs refused, -1 is free to mean failure. Nine digits are the limit, which keeps the value
// within a 32-bit int. Digits of other scripts, such as U+0664, are refused too.
TEST(TextHelpers, DigitsReadOnlyWholeAsciiNumbers) {
    EXPECT_EQ(DigitsValue(u"0042"), 42);
    EXPECT_EQ(DigitsValue(u"999999999"), 999999999);
    for (const char16_t *bad : {u"", u"4a", u" 4", u"-4", u"\u0664", u"1234567890"})
        EXPECT_EQ(DigitsValue(bad), -1) << QString::fromUtf16(bad).toStdString();
    EXPECT_EQ(DigitsAt(u"20251214", 4, 2), 12);
    // A range reaching outside the text fails as a whole instead of being shortened: start 3 with
    // length 2 needs five characters, and there are four.
    EXPECT_EQ(DigitsAt(u"2025", 3, 2), -1);
    EXPECT_EQ(DigitsAt(u"2025", -1, 2), -1);
}

TEST(TextHelpers, UnescapeTextResolvesTheEscapesOfCalendarsAndCards) {
    // The second argument is what an escaped n or N turns into, so the caller chooses between one
    // line and several.
    EXPECT_EQ(UnescapeText(u"Treffen\\, Raum 1\\;2\\:3", u" "), "Treffen, Raum 1;2:3");
    EXPECT_EQ(UnescapeText(u"Zeile\\nzwei\\N", u"\n"), "Zeile\nzwei\n");
    // An unknown escape and a lone backslash at the end are kept as they stand.
    EXPECT_EQ(UnescapeText(u"C:\\\\Pfad \\x Ende\\", u" "), "C:\\Pfad \\x Ende\\");
}

TEST(DateHelpers, DateTimeTextHasAFourDigitYearAndATimeUnlessMidnight) {
    EXPECT_EQ(DateTimeText(QDateTime(QDate(2016, 5, 27), QTime(10, 30))), "27.05.2016 10:30:00");
    // Midnight counts as "no time given", so an entry really starting at 00:00 shows its date
    // only.
    EXPECT_EQ(DateTimeText(QDateTime(QDate(2016, 5, 27), QTime(0, 0))), "27.05.2016");
    EXPECT_EQ(DateTimeText(QDateTime(QDate(999, 1, 2), QTime(0, 0, 1))), "02.01.0999 00:00:01");
    EXPECT_EQ(DateText(QDate(999, 12, 31)), "31.12.0999");
}

TEST(DateHelpers, FormatDateDMYAndSerialDays) {
    EXPECT_EQ(FormatDateDMY(QDate(2026, 1, 1)), "01.01.2026");
    EXPECT_EQ(FormatDateDMY(QDate(2025, 3, 5)), "05.03.2025");
    // The year is not padded here, whereas DateText gives 0999 for the same date.
    EXPECT_EQ(FormatDateDMY(QDate(999, 12, 31)), "31.12.999");
    // Serial days count from 30.12.1899 as day 0.
    EXPECT_EQ(SerialDay(QDate(2025, 12, 14)), 46005);
    EXPECT_EQ(DateFromSerial(46005), QDate(2025, 12, 14));
}

// Day and month may have one digit, but the year needs exactly four, so neither 25 nor 192025
// passes. The date must also exist: 29.02. is accepted for 2024 and refused for 2025.
TEST(DateHelpers, ParseDateDMYAcceptsOnlyRealGermanDates) {
    EXPECT_EQ(ParseDateDMY(u"14.12.2025"), QDate(2025, 12, 14));
    EXPECT_EQ(ParseDateDMY(u"1.5.1980"), QDate(1980, 5, 1));
    EXPECT_EQ(ParseDateDMY(u"29.02.2024"), QDate(2024, 2, 29));
    for (const char16_t *bad : {u"29.02.2025", u"08.03.0000", u"1.5.192025", u"14.12 2025",
                                u"14.12.25", u"", u"aa.bb.cccc", u"32.01.2025"})
        EXPECT_FALSE(ParseDateDMY(bad).has_value()) << QString::fromUtf16(bad).toStdString();
}
