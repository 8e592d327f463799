// SPDX-License-Identifier: GPL-3.0-or-later
// Reading RTF: the program's own lists and common writers' files as golden files, odd input.
#include "rtf_describe.h"
#include "test_files.h"
#include "ui/rtf/RtfReader.h"
#include "ui/rtf/RtfWriter.h"

#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The blocks' texts joined by newlines; unlike toPlainText() this keeps line separators and
// no-break spaces as they are.
QString BlockTexts(const QTextDocument &document) {
    // Blocks are joined without a trailing newline, so a single block gives just its text and an
    // empty last block shows as a final newline.
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        texts << block.text();
    return texts.join(QLatin1Char('\n'));
}

QString DataDir() {
    return QStringLiteral(WFW_TEST_DATA);
}

// Sorted by name for a stable test order; a folder that does not exist gives an empty list.
QStringList GoldenFiles() {
    return QDir(DataDir()).entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name);
}

// The parameter is a file name with its extension but without the folder.
class RtfGoldenFile : public ::testing::TestWithParam<QString> {};

// Each X.rtf reads into the structure written in X.expected, and our writer's RTF of that
// document reads back into the same structure.
TEST_P(RtfGoldenFile, ReadsAsExpectedAndSurvivesWriteAndReadBack) {
    const QString rtfPath = DataDir() + QLatin1Char('/') + GetParam();
    QString expectedPath = rtfPath;
    expectedPath.replace(QStringLiteral(".rtf"), QStringLiteral(".expected"));
    const QString expected = QString::fromUtf8(ReadBytes(expectedPath));

    QTextDocument document;
    // An assertion, since the later steps would only compare an unfilled document.
    ASSERT_TRUE(wfw::ReadRtf(ReadBytes(rtfPath), document));
    EXPECT_EQ(DescribeDocument(document).toStdString(), expected.toStdString());

    const QByteArray written = wfw::WriteRtf(document);
    QTextDocument reread;
    ASSERT_TRUE(wfw::ReadRtf(written, reread));
    // Compared with the golden file rather than with the first description, so a loss in writing
    // shows against the same fixed reference.
    EXPECT_EQ(DescribeDocument(reread).toStdString(), expected.toStdString())
        << written.toStdString();
    // Equal structure is not enough here: the bytes must match as well, which also covers what
    // DescribeDocument leaves out but the writer puts into the file.
    EXPECT_EQ(wfw::WriteRtf(reread), written) << "a second round changes the RTF";
}

INSTANTIATE_TEST_SUITE_P(Files, RtfGoldenFile, ::testing::ValuesIn(GoldenFiles()),
                         [](const auto &info) {
                             // The last four characters, ".rtf", are cut off because a test name
                             // may not contain a dot. The rest of the file name must be letters,
                             // digits or underscores and unique.
                             QString name = info.param;
                             name.chop(4);
                             return name.toStdString();
                         });

// An empty list would produce no golden tests at all, and the run would pass without having read a
// single file.
TEST(RtfReader, GoldenFolderIsNotEmpty) {
    EXPECT_FALSE(GoldenFiles().isEmpty());
}

// The name only labels failures; text is in the form BlockTexts gives, with "\n" between
// paragraphs and U+2028 for a line break inside one.
struct TextCase {
    const char *name;
    QByteArray rtf;
    QString text;
};

// Plain text of small documents: escapes, Unicode with its fallback, breaks.
TEST(RtfReader, DecodesCharactersAndBreaks) {
    const TextCase cases[] = {
        {"cp1252 escapes", R"({\rtf1\ansi Gr\'fc\'dfe \'80 \'e4\'F6)", u"Grüße € äö"_s},
        {"raw cp1252 bytes", "{\\rtf1 M\xfc\xdfig}", u"Müßig"_s},
        {"unicode skips one fallback", R"({\rtf1 \u8364?\u321?x})", u"€Łx"_s},
        {"uc2 skips two", R"({\rtf1\uc2 \u8364\'80\'80x})", u"€x"_s},
        {"uc0 skips none", R"({\rtf1\uc0 \u8364 x})", u"€x"_s},
        {"negative and surrogates", R"({\rtf1 \u-4064?\u-10179?\u-8704?})", u"\uF020\U0001F600"_s},
        {"fallback ends at group end", R"({\rtf1\uc3 {\u8364?}ab})", u"€ab"_s},
        {"uc is scoped to its group", R"({\rtf1 {\uc2 \u8364??}\u8364?a})", u"€€a"_s},
        {"line and tab", R"({\rtf1 a\line b\tab c})", u"a\u2028b\tc"_s},
        {"par and escaped newline", "{\\rtf1 a\\par b\\\r\nc\\par}", u"a\nb\nc"_s},
        {"literal symbols", R"({\rtf1 \\ \{ \} a~b\~c\-d})", u"\\ { } a~b\u00A0c\u00ADd"_s},
        {"control characters are no text", R"({\rtf1 a\'01\u0?b\u65532?\u64976?c\u8233?d})",
         u"abc\u2028d"_s},
        {"line ends are no text", "{\\rtf1 a\r\nb\nc}", u"abc"_s},
        {"skipped destinations",
         R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red0;}{\stylesheet{\s1 X;}}{\info{\title T}}{\*\unknown secret}{\pict 0a}shown})",
         u"shown"_s},
        {"unknown words are ignored", R"({\rtf1 \frobnicate42 a\zz-7 b})", u"ab"_s},
        {"binary data is passed over", "{\\rtf1{\\pict\\bin4 }{\\}}a}", u"a"_s},
        {"field result is kept", R"({\rtf1{\field{\*\fldinst HYPERLINK x}{\fldrslt link}}})",
         u"link"_s},
        {"text after the document end", R"({\rtf1 a}b)", u"a"_s},
    };
    for (const TextCase &c : cases) {
        QTextDocument document;
        // Unreadable input ends the loop here, while a wrong text below is recorded and the next
        // cases still run.
        ASSERT_TRUE(wfw::ReadRtf(c.rtf, document)) << c.name;
        EXPECT_EQ(BlockTexts(document).toStdString(), c.text.toStdString()) << c.name;
    }
}

TEST(RtfReader, GroupsScopeCharacterFormatting) {
    QTextDocument document;
    ASSERT_TRUE(
        wfw::ReadRtf(R"({\rtf1 {\b\i\ul\fs30 a}b\b c\b0 d\ul e\ulnone f\i g\plain h})", document));
    EXPECT_EQ(DescribeDocument(document).toStdString(),
              "P | [b i u 15]a[]b[b]c[]d[u]e[]f[i]g[]h\n");
}

TEST(RtfReader, RejectsOnlyWhatIsNoRtf) {
    QTextDocument document;
    document.setPlainText(QStringLiteral("vorher"));
    // Nothing at all, plain text, a cut-off keyword, a missing brace and a missing backslash: the
    // opening "{\rtf" has to be complete.
    for (const QByteArray &noRtf : {QByteArray(), QByteArray("Hallo"), QByteArray("{\\rt"),
                                    QByteArray("\\rtf1 x"), QByteArray("{rtf1}")}) {
        EXPECT_FALSE(wfw::ReadRtf(noRtf, document)) << noRtf.toStdString();
    }
    // A refused read must leave the document as it was, so the text set before the loop is still
    // there after five attempts.
    EXPECT_EQ(document.toPlainText(), QStringLiteral("vorher"));
    // Blank space before the opening brace is accepted, and a successful read replaces the old
    // content instead of adding to it.
    EXPECT_TRUE(wfw::ReadRtf("\r\n  {\\rtf1 x}", document));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("x"));
}

// Damaged documents are read as far as they go and never bring the reader down.
TEST(RtfReader, ReadsDamagedInputWithoutFailing) {
    struct Damaged {
        const char *name;
        QByteArray rtf;
        // A null string means that only a successful read is required, whatever text comes out.
        QString text;
    };
    const Damaged cases[] = {
        {"truncated", "{\\rtf1 abc", u"abc"_s},
        {"truncated escape", "{\\rtf1 a\\'f", u"af"_s},
        {"bad hex", "{\\rtf1 a\\'zzb}", u"azzb"_s},
        {"lone backslash", "{\\rtf1 a\\", u"a"_s},
        {"unicode without number", "{\\rtf1 a\\u b}", u"ab"_s},
        {"huge numbers", "{\\rtf1\\fs99999999999999 a\\u99999999999? b\\uc999999 \\u65?c}",
         QString()},
        {"surplus closing braces", "{\\rtf1 a}}}}", u"a"_s},
        {"cell outside a table", "{\\rtf1 a\\cell b\\row c}", QString()},
        {"intbl without row end", "{\\rtf1\\intbl a\\cell b}", QString()},
    };
    for (const Damaged &c : cases) {
        QTextDocument document;
        EXPECT_TRUE(wfw::ReadRtf(c.rtf, document)) << c.name;
        if (!c.text.isNull()) {
            EXPECT_EQ(BlockTexts(document).toStdString(), c.text.toStdString()) << c.name;
        }
    }

    // With 200000 nested groups, a reader that called itself for each group could exhaust the
    // stack; the innermost text must still arrive.
    QByteArray deep("{\\rtf1 ");
    deep += QByteArray(200000, '{') + "tief" + QByteArray(200000, '}');
    QTextDocument document;
    EXPECT_TRUE(wfw::ReadRtf(deep, document));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("tief"));
}

TEST(RtfReader, TableCellsHoldTheirParagraphs) {
    QTextDocument document;
    // \cellx gives right edges, not widths: 1000 and 3000 make columns of 1000 and 2000. \qc lasts
    // across \cell until the next \pard, so both cells of the first row are centred and the second
    // row is not. The two rows follow each other directly and form one table. The second \cell
    // after "c" closes an empty cell, which still holds one paragraph, "P |".
    ASSERT_TRUE(wfw::ReadRtf(
        R"({\rtf1 vor\par\trowd\cellx1000\cellx3000\pard\intbl\qc a\cell b1\par b2\cell\row
\trowd\cellx1000\cellx3000\pard\intbl c\cell\cell\row\pard nach\par})",
        document));
    EXPECT_EQ(DescribeDocument(document).toStdString(), "P | []vor\n"
                                                        "T 2x2 widths=1000,2000\n"
                                                        "  C0,0\n"
                                                        "    P center | []a\n"
                                                        "  C0,1\n"
                                                        "    P center | []b1\n"
                                                        "    P center | []b2\n"
                                                        "  C1,0\n"
                                                        "    P | []c\n"
                                                        "  C1,1\n"
                                                        "    P |\n"
                                                        "P | []nach\n");
}

} // namespace
