// SPDX-License-Identifier: GPL-3.0-or-later
// Contact cards: their forms, the fields read from them, and writing the gender back.
#include "icalvcard/ContactCard.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace wfw;

namespace {

// Feeds literal card texts to ParseVCards and checks what ReadContactFields makes of each card,
// what WithCardGender writes back, and that VCardStream yields the same cards from pieces of a
// text. The field tests go through FieldsOf, which parses and reads one card by index and gives
// default fields if that card is missing. The places in a VCard count in the text it was parsed
// from, so a card must be handed on together with that same text. The stream test takes
// ParseVCards as its reference and compares the cards as strings built by Shape, after WholeLines
// has cut the text up.
ContactFields FieldsOf(const QString &text, int index = 0) {
    const QList<VCard> cards = ParseVCards(text);
    EXPECT_GT(cards.size(), index);
    // EXPECT_GT only records a failure and runs on, so value() hands back a default card for an
    // index out of range, and its empty properties keep at() from being called with that index.
    return cards.value(index).properties.isEmpty() ? ContactFields()
                                                   : ReadContactFields(cards.at(index));
}

// ORG and N are split at semicolons: the company is the first part of ORG without the department,
// and N gives the family name before the given name. With no gender property in the card, the
// gender is "0".
TEST(VCard, Version3CardAsKhardWritesIt) {
    const ContactFields fields = FieldsOf(QStringLiteral(
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:abc\r\nBDAY:1980-12-14\r\nEMAIL;TYPE=home:max@example."
        "org\r\n"
        "FN:Herr Max Mustermann\r\nN:Mustermann;Max;;;\r\nORG:Muster GmbH;Vertrieb\r\n"
        "TEL;TYPE=home:+49 30 1234567\r\nTEL;TYPE=work:030 7654321\r\nTEL;TYPE=cell:0171 555666\r\n"
        "TITLE:Dr.\r\nEND:VCARD\r\n"));
    EXPECT_EQ(fields.fullName, QStringLiteral("Herr Max Mustermann"));
    EXPECT_EQ(fields.firstName, QStringLiteral("Max"));
    EXPECT_EQ(fields.lastName, QStringLiteral("Mustermann"));
    EXPECT_EQ(fields.title, QStringLiteral("Dr."));
    EXPECT_EQ(fields.companyName, QStringLiteral("Muster GmbH"));
    EXPECT_EQ(fields.homePhone, QStringLiteral("+49 30 1234567"));
    EXPECT_EQ(fields.businessPhone, QStringLiteral("030 7654321"));
    EXPECT_EQ(fields.mobilePhone, QStringLiteral("0171 555666"));
    EXPECT_EQ(fields.email, QStringLiteral("max@example.org"));
    EXPECT_EQ(fields.birthday, QDate(1980, 12, 14));
    EXPECT_EQ(fields.gender, QStringLiteral("0"));
}

TEST(VCard, DanglingSoftLineBreakNoLongerSwallowsTheEndLine) {
    // A quoted-printable value that ends in "=" right before END: the END line still
    // closes the card, and the next card is read as a card of its own.
    const QList<VCard> cards = ParseVCards(QStringLiteral(
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Alt;Anna\r\nNOTE;ENCODING=QUOTED-PRINTABLE:Gr=C3=BC=\r\n"
        "END:VCARD\r\nBEGIN:VCARD\r\nVERSION:2.1\r\nN:Jung;Bert\r\nEND:VCARD\r\n"));
    ASSERT_EQ(cards.size(), 2);
    // Complete means that the END line was seen; had the trailing "=" joined END to the note, the
    // first card would have run on into the second.
    EXPECT_TRUE(cards[0].complete);
    EXPECT_EQ(ReadContactFields(cards[0]).lastName, QStringLiteral("Alt"));
    EXPECT_EQ(ReadContactFields(cards[1]).lastName, QStringLiteral("Jung"));
}

// Unfolding takes away the line break and exactly one blank or tab. Anna's second line begins with
// two spaces, so one stays and parts the names, while Bert's single tab goes and leaves
// "BertBald".
TEST(VCard, FoldedLinesEscapesAndSeveralCardsPerFile) {
    const QString text = QStringLiteral(
        "BEGIN:VCARD\nVERSION:4.0\nFN:Anna\n  Maria Alt\nN:Alt\\, geb. Jung;Anna\\;Maria;;;\n"
        "ORG:Firma\\, Sohn & Co\\\\KG\n"
        "NOTE:Zeile\\neins\nEND:VCARD\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bert\r\n\tBald\r\nEND:VCARD\r\n");
    const QList<VCard> cards = ParseVCards(text);
    ASSERT_EQ(cards.size(), 2);
    const ContactFields anna = ReadContactFields(cards.at(0));
    EXPECT_EQ(anna.fullName, QStringLiteral("Anna Maria Alt"));
    // An escaped comma or semicolon belongs to the value: N must be split at bare semicolons first
    // and unescaped afterwards, or "Anna\;Maria" would fall into two parts.
    EXPECT_EQ(anna.lastName, QStringLiteral("Alt, geb. Jung"));
    EXPECT_EQ(anna.firstName, QStringLiteral("Anna;Maria"));
    EXPECT_EQ(anna.companyName, QStringLiteral("Firma, Sohn & Co\\KG"));
    EXPECT_EQ(cards.at(0).Find(QStringLiteral("NOTE"))->Text(), QStringLiteral("Zeile\neins"));
    EXPECT_EQ(ReadContactFields(cards.at(1)).fullName, QStringLiteral("BertBald"));
    // The line break is kept for each card, not for the whole text: the first card here uses LF,
    // the second CRLF.
    EXPECT_EQ(cards.at(1).lineBreak, QStringLiteral("\r\n"));
}

// Types stand here without "TYPE=". The work fax comes before the work telephone, so simply taking
// the first WORK number would give 0399.
TEST(VCard, Version21FormsWithBareTypesAndQuotedPrintable) {
    const ContactFields fields = FieldsOf(QStringLiteral(
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3="
        "BCrgen\r\n"
        "FN;ENCODING=QUOTED-PRINTABLE:J=FCrgen "
        "M=\r\n=FCller\r\nTEL;HOME;VOICE:0301\r\nTEL;WORK;FAX:0399\r\n"
        "TEL;WORK;VOICE:0302\r\nTEL;CELL:0171\r\nEMAIL;INTERNET:j@example.org\r\nEND:VCARD\r\n"));
    // The bytes C3 BC are one UTF-8 letter. In FN a lone FC is no valid UTF-8, so those bytes have
    // to be read as Latin-1 to give the same letter.
    EXPECT_EQ(fields.lastName, QStringLiteral("Müller"));
    EXPECT_EQ(fields.firstName, QStringLiteral("Jürgen"));
    EXPECT_EQ(fields.fullName, QStringLiteral("Jürgen Müller")); // Latin-1 bytes, soft line break
    EXPECT_EQ(fields.homePhone, QStringLiteral("0301"));
    EXPECT_EQ(fields.businessPhone, QStringLiteral("0302")); // the fax is no telephone
    EXPECT_EQ(fields.mobilePhone, QStringLiteral("0171"));
    EXPECT_EQ(fields.email, QStringLiteral("j@example.org"));
}

// A tel: URI loses its scheme and its parameters, and its percent codes are decoded:
// "tel:%2B49%2030%20222" becomes "+49 30 222", even without VALUE=uri. A quoted list such as
// "voice,home" counts as separate types.
TEST(VCard, TelephoneTypesAndUris) {
    const ContactFields fields = FieldsOf(QStringLiteral(
        "BEGIN:VCARD\nVERSION:4.0\nTEL;VALUE=uri;TYPE=\"voice,home\":tel:+49-30-111;ext=5\n"
        "TEL;TYPE=cell;VALUE=uri:tel:0172 "
        "123\nTEL;TYPE=CELL:0999\nTEL;TYPE=work,voice:tel:%2B49%2030%20222\n"
        "TEL:0555\nEND:VCARD\n"));
    EXPECT_EQ(fields.homePhone, QStringLiteral("+49-30-111"));
    EXPECT_EQ(fields.mobilePhone, QStringLiteral("0172 123")); // the first of a type
    EXPECT_EQ(fields.businessPhone, QStringLiteral("+49 30 222"));
}

// The day without a year for 29 February needs kBirthdayYearUnknown to be a leap year, as QDate
// would otherwise be invalid. A date that the calendar lacks, such as 29 February 1981, counts as
// no birthday at all and is not moved to a neighbouring day.
TEST(VCard, BirthdayForms) {
    const struct {
        const char *value;
        QDate date;
    } cases[] = {
        {"1980-12-14", QDate(1980, 12, 14)},
        {"19801214", QDate(1980, 12, 14)},
        {"1980-12-14T00:00:00Z", QDate(1980, 12, 14)},
        {"--12-15", QDate(kBirthdayYearUnknown, 12, 15)},
        {"--1215", QDate(kBirthdayYearUnknown, 12, 15)},
        {"--0229", QDate(kBirthdayYearUnknown, 2, 29)},
        {"1604-03-15",
         QDate(kBirthdayYearUnknown, 3, 15)}, // how some address books write "no year"
        {"1981-02-29", NoBirthday()},
        {"circa 1800", NoBirthday()},
        {"", NoBirthday()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        const QString card = QStringLiteral("BEGIN:VCARD\nVERSION:4.0\nBDAY:%1\nEND:VCARD\n")
                                 .arg(QLatin1String(c.value));
        EXPECT_EQ(FieldsOf(card).birthday, c.date);
    }
    // The table compares with NoBirthday(); here the date itself is spelled out, so a change of
    // that value shows up, and a card without any BDAY line is covered too.
    EXPECT_EQ(FieldsOf(QStringLiteral("BEGIN:VCARD\nFN:Ohne\nEND:VCARD\n")).birthday,
              QDate(4501, 1, 1));
}

// The result is "1" for female, "2" for male and "0" for everything else, including an empty
// value. A group prefix such as "item1." does not hide the property, and a NOTE whose value looks
// like a gender line is not taken for one.
TEST(VCard, GenderForms) {
    const struct {
        const char *lines;
        const char *gender;
    } cases[] = {
        {"GENDER:M", "2"},
        {"GENDER:F;sie", "1"},
        {"GENDER:O", "0"},
        {"GENDER:", "0"},
        {"X-GENDER:Male", "2"},
        {"X-GENDER:female", "1"},
        {"X-WAB-GENDER:1", "1"},
        {"X-WAB-GENDER:2", "2"},
        {"item1.X-GENDER:Female", "1"},
        {"X-WAB-GENDER:2\nGENDER:F", "1"}, // the standard property is trusted first
        {"NOTE:GENDER:M", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines);
        const QString card =
            QStringLiteral("BEGIN:VCARD\nVERSION:4.0\n%1\nEND:VCARD\n").arg(QLatin1String(c.lines));
        EXPECT_EQ(FieldsOf(card).gender, QLatin1String(c.gender));
    }
}

TEST(VCard, BrokenInputIsTakenAsFarAsItGoes) {
    EXPECT_TRUE(ParseVCards(QString()).isEmpty());
    // An END without a BEGIN before it makes no card, and a property outside a card is dropped.
    EXPECT_TRUE(ParseVCards(QStringLiteral("FN:outside\nEND:VCARD\n")).isEmpty());
    // The text stops inside the card: what was read is still handed over, marked as not complete.
    // The lines without a colon or without a name do no harm, and the final bare "FN" does not
    // replace the name already read.
    const QList<VCard> cut =
        ParseVCards(QStringLiteral("BEGIN:VCARD\nFN:Cut\nno colon here\n;:\nFN"));
    ASSERT_EQ(cut.size(), 1);
    EXPECT_FALSE(cut.at(0).complete);
    EXPECT_EQ(ReadContactFields(cut.at(0)).fullName, QStringLiteral("Cut"));
    // A card nested in another (2.1 AGENT) does not end the outer one.
    const QList<VCard> nested = ParseVCards(QStringLiteral(
        "BEGIN:VCARD\nAGENT:\nBEGIN:VCARD\nFN:Agent\nEND:VCARD\nFN:Outer\nEND:VCARD\n"));
    // The inner card is not listed as a card of its own, and its FN must not become the name of
    // the outer one, though it comes first in the text.
    ASSERT_EQ(nested.size(), 1);
    EXPECT_EQ(ReadContactFields(nested.at(0)).fullName, QStringLiteral("Outer"));
}

// One rewrite: the card text before, the gender code to write, and the exact text expected after.
// The name only labels a failure.
struct GenderWrite {
    const char *name;
    const char *before;
    const char *gender;
    const char *after;
};

// The version picks the form: 4.0 gets GENDER with M or F, 3.0 gets X-GENDER with Male or Female.
// The first gender property is rewritten where it stands and further ones are removed with their
// folded lines, so the two-line X-GENDER vanishes whole. Line breaks follow the card: a replaced
// last line without one stays without, but a line added to a cut card first needs a break after
// "FN:A" and then gets its own.
TEST(VCard, WritingTheGenderChangesOnlyTheGenderProperty) {
    const GenderWrite cases[] = {
        {"4.0 gains GENDER before END", "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:A\r\nEND:VCARD\r\n", "1",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:A\r\nGENDER:F\r\nEND:VCARD\r\n"},
        {"3.0 gains X-GENDER, LF kept", "BEGIN:VCARD\nVERSION:3.0\nFN:A\nEND:VCARD\n", "2",
         "BEGIN:VCARD\nVERSION:3.0\nFN:A\nX-GENDER:Male\nEND:VCARD\n"},
        {"replaced in place with its group and identity",
         "BEGIN:VCARD\nVERSION:4.0\nitem2.GENDER:M;er\nFN:A\nEND:VCARD\n", "1",
         "BEGIN:VCARD\nVERSION:4.0\nitem2.GENDER:F;er\nFN:A\nEND:VCARD\n"},
        {"3.0 gender of the wrong form becomes X-GENDER, others go",
         "BEGIN:VCARD\nVERSION:3.0\nX-WAB-GENDER:1\nFN:A\nX-GENDER:\n Female\nEND:VCARD\n", "2",
         "BEGIN:VCARD\nVERSION:3.0\nX-GENDER:Male\nFN:A\nEND:VCARD\n"},
        {"none removes the gender", "BEGIN:VCARD\nVERSION:4.0\nGENDER:M\nFN:A\nEND:VCARD\n", "0",
         "BEGIN:VCARD\nVERSION:4.0\nFN:A\nEND:VCARD\n"},
        {"none without gender changes nothing", "BEGIN:VCARD\nVERSION:3.0\nFN:A\nEND:VCARD", "0",
         "BEGIN:VCARD\nVERSION:3.0\nFN:A\nEND:VCARD"},
        {"a last line without break", "BEGIN:VCARD\nVERSION:4.0\nFN:A\nGENDER:F", "2",
         "BEGIN:VCARD\nVERSION:4.0\nFN:A\nGENDER:M"},
        {"a cut card gains a line", "BEGIN:VCARD\nVERSION:4.0\nFN:A", "2",
         "BEGIN:VCARD\nVERSION:4.0\nFN:A\nGENDER:M\n"},
    };
    for (const GenderWrite &c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = QString::fromUtf8(c.before);
        // The card is parsed from the very text that is changed, since its places are only valid
        // there.
        const QString after =
            WithCardGender(before, ParseVCards(before).at(0), QLatin1String(c.gender));
        EXPECT_EQ(after, QString::fromUtf8(c.after));
        // Reading the result again shows that no older gender property is left that would win over
        // the new one.
        EXPECT_EQ(ReadContactFields(ParseVCards(after).at(0)).gender, QLatin1String(c.gender));
    }
}

// Both cards hold the same GENDER line, so a plain search for it in the text would change the
// wrong card.
TEST(VCard, WritingTheGenderOfTheSecondCardLeavesTheFirstAlone) {
    const QString text = QStringLiteral("BEGIN:VCARD\nVERSION:4.0\nFN:A\nGENDER:M\nEND:VCARD\n"
                                        "BEGIN:VCARD\nVERSION:4.0\nFN:B\nGENDER:M\nEND:VCARD\n");
    const QString after = WithCardGender(text, ParseVCards(text).at(1), QStringLiteral("1"));
    EXPECT_EQ(after, QStringLiteral("BEGIN:VCARD\nVERSION:4.0\nFN:A\nGENDER:M\nEND:VCARD\n"
                                    "BEGIN:VCARD\nVERSION:4.0\nFN:B\nGENDER:F\nEND:VCARD\n"));
}

} // namespace

// What a card looks like, its places counted from its own start: a card read from pieces
// must equal the card read from the whole text.
QString Shape(const VCard &card, const QString &text) {
    // The places of a card in a stream count in the text still pending, not in the whole text, so
    // each one is taken relative to the card's begin before the shapes are compared.
    QString shape = text.mid(card.begin, card.endLine - card.begin) + QStringLiteral("|") +
                    card.version + QStringLiteral("|") + card.lineBreak +
                    (card.complete ? QStringLiteral("|complete") : QStringLiteral("|open"));
    for (const VCardProperty &property : card.properties)
        shape += QStringLiteral("|%1.%2=%3@%4-%5")
                     .arg(property.group, property.name, property.value)
                     .arg(property.begin - card.begin)
                     .arg(property.end - card.begin);
    return shape;
}

// The text's lines, each with its line break, as a file's pieces end.
QStringList WholeLines(const QString &text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A CR counts as a break only if no LF follows, so that CRLF ends one line and not two.
        // "a\r\nb\rc" gives "a\r\n", "b\r" and "c".
        const bool lf = text.at(i) == QLatin1Char('\n');
        const bool cr = text.at(i) == QLatin1Char('\r') &&
                        (i + 1 == text.size() || text.at(i + 1) != QLatin1Char('\n'));
        if (lf || cr) {
            lines << text.mid(start, i + 1 - start);
            start = i + 1;
        }
    }
    // The rest after the last break is a line too; without it a cut final card would lose its end.
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

TEST(VCard, CardsReadFromPiecesAreTheCardsOfTheWholeText) {
    const char *const texts[] = {
        // folded lines, several cards, junk between them, both kinds of line break
        "junk before\nBEGIN:VCARD\nVERSION:4.0\nFN:Anna\n  Maria Alt\nN:Alt;Anna;;;\nEND:VCARD\n"
        "between\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bert\r\n\tBald\r\nEND:VCARD\r\n",
        // a soft line break of quoted-printable across lines, and one right before END
        "BEGIN:VCARD\r\nVERSION:2.1\r\nNOTE;ENCODING=QUOTED-PRINTABLE:Gr=C3=\r\nBC=C3=9F\r\n"
        "N:Alt;Anna\r\nNOTE;ENCODING=QUOTED-PRINTABLE:x=\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nN:Jung;Bert\r\nEND:VCARD\r\n",
        // a nested card; lower case, lines that begin with blanks, an END folded in two
        "BEGIN:VCARD\nAGENT:\nBEGIN:VCARD\nFN:Agent\nEND:VCARD\nFN:Outer\nEND:VCARD\n"
        "  begin:vcard\nFN:Klein\nEND:VC\n ARD\nFN:weiter\n end:vcard \n",
        // lines ended by CR alone, and an unfinished last card without a final line break
        "BEGIN:VCARD\rFN:Cr\rEND:VCARD\rBEGIN:VCARD\nFN:Cut\nno colon here\n;:\nFN",
        "",
        "FN:outside\nEND:VCARD\n",
    };
    for (const char *raw : texts) {
        const QString text = QString::fromUtf8(raw);
        QStringList expected;
        // The whole text read at once sets the expected cards, so this test checks agreement of
        // the two ways of reading and not the field values.
        for (const VCard &card : ParseVCards(text))
            expected << Shape(card, text);
        const QStringList lines = WholeLines(text);
        // Every piece size is tried, from single lines up to the whole text at once. The first
        // text has 13 lines, so a size of 5 feeds pieces of 5, 5 and 3 lines. The lower limit of 1
        // lets the empty text run once too, with no Feed and only Finish.
        for (qsizetype perPiece = 1; perPiece <= std::max<qsizetype>(lines.size(), 1); ++perPiece) {
            SCOPED_TRACE(std::string(raw) + " / lines per piece: " + std::to_string(perPiece));
            QStringList got;
            // The shape is built inside the callback, while the pending text that the card's
            // places refer to is at hand.
            VCardStream stream(
                [&got](VCard &&card, const QString &pending) { got << Shape(card, pending); });
            for (qsizetype i = 0; i < lines.size(); i += perPiece)
                stream.Feed(lines.mid(i, perPiece).join(QString()));
            // An unfinished last card has no END to close it, so it can only be handed over once
            // the stream knows that no more text comes.
            stream.Finish();
            EXPECT_EQ(got, expected);
        }
    }
}
