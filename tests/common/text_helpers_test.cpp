// Text, path and date helpers: positions, tokens, separators, the German date form.
#include "common/DateHelpers.h"
#include "common/TextHelpers.h"

#include <gtest/gtest.h>

using namespace wfw;

TEST(TextHelpers, LastPosFindsTheLastOccurrence) {
    EXPECT_EQ(LastPos(":", "a:b:c"), 4);
    EXPECT_EQ(LastPos("ab", "abab"), 3);
    EXPECT_EQ(LastPos("", "abc"), 0);
    EXPECT_EQ(LastPos("abcd", "abc"), 0);
    EXPECT_EQ(LastPos(":", ""), 0);
    EXPECT_EQ(LastPos("x", "abc"), 0);
}

TEST(TextHelpers, TextAfterLastAndCutTokenSplitDifferently) {
    EXPECT_EQ(TextAfterLast("=", "a=b=c"), "c");
    EXPECT_EQ(TextAfterLast(":", "DTSTART:"), "");
    EXPECT_EQ(TextAfterLast(":", "no colon"), "");

    QString text = "a=b=c";
    QString token;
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

TEST(TextHelpers, AddBackslashAppendsOneSeparator) {
    EXPECT_EQ(AddBackslash("/opt/Wiegenfestwacht"), "/opt/Wiegenfestwacht/");
    EXPECT_EQ(AddBackslash("/"), "/");
    EXPECT_EQ(AddBackslash(""), "");
}

TEST(TextHelpers, TrimControlRemovesBlanksAndControlsAtBothEnds) {
    EXPECT_EQ(TrimControl("\t  Heute\r\n"), "Heute");
    EXPECT_EQ(TrimControl("Satz\r\tNotiz\r"), "Satz\r\tNotiz");
    EXPECT_EQ(TrimControl(" \r\n"), "");
}

TEST(TextHelpers, DecodeUtf8TextDecodesWhatTheCodePageReadWrongly) {
    // "Müller" as UTF-8 bytes read as Windows-1252 reads "MÃ¼ller".
    EXPECT_EQ(DecodeUtf8Text(QString::fromUtf8("SUMMARY:Geburtstag von M\xC3\x83\xC2\xBCller")),
              QString::fromUtf8("SUMMARY:Geburtstag von Müller"));
    EXPECT_EQ(DecodeUtf8Text("plain ASCII"), "plain ASCII");
    // A lone code-page character that is no UTF-8 sequence stays as it is.
    EXPECT_EQ(DecodeUtf8Text(QString::fromUtf8("Gr\xC3\xBC\xC3\x9F")), QString::fromUtf8("Grüß"));
}

TEST(DateHelpers, FormatDateDMYAndSerialDays) {
    EXPECT_EQ(FormatDateDMY(QDate(2026, 1, 1)), "01.01.2026");
    EXPECT_EQ(FormatDateDMY(QDate(2025, 3, 5)), "05.03.2025");
    EXPECT_EQ(FormatDateDMY(QDate(999, 12, 31)), "31.12.999");
    EXPECT_EQ(SerialDay(QDate(2025, 12, 14)), 46005);
    EXPECT_EQ(DateFromSerial(46005), QDate(2025, 12, 14));
}

TEST(DateHelpers, ParseDateDMYAcceptsOnlyRealGermanDates) {
    EXPECT_EQ(ParseDateDMY(u"14.12.2025"), QDate(2025, 12, 14));
    EXPECT_EQ(ParseDateDMY(u"1.5.1980"), QDate(1980, 5, 1));
    EXPECT_EQ(ParseDateDMY(u"29.02.2024"), QDate(2024, 2, 29));
    for (const char16_t *bad : {u"29.02.2025", u"08.03.0000", u"1.5.192025", u"14.12 2025",
                                u"14.12.25", u"", u"aa.bb.cccc", u"32.01.2025"})
        EXPECT_FALSE(ParseDateDMY(bad).has_value()) << QString::fromUtf16(bad).toStdString();
}
