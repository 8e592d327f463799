// SPDX-License-Identifier: GPL-3.0-or-later
// Writing RTF: an independent reader (unrtf) sees our text; code page 1252 and \uN escapes.
#include "ui/rtf/RtfReader.h"
#include "ui/rtf/RtfWriter.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Words in order, whatever blanks, tabs, line and cell breaks stood between them.
QString Words(const QString &text) {
    QString words = text;
    words.replace(QChar::LineSeparator, QLatin1Char(' '));
    words.replace(QChar(0x00A0), QLatin1Char(' '));
    return words.simplified();
}

// A document with what the program's lists hold: formatted title, tabs, a table.
void FillSample(QTextDocument &document, const QString &specials) {
    // The new cursor stands in the document's first, empty block, so the centring applies to the
    // title without inserting a paragraph.
    QTextCursor cursor(&document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    QTextCharFormat title;
    title.setFontWeight(QFont::Bold);
    title.setFontUnderline(true);
    cursor.insertText(u"Geburtstagsliste für Jürgen Größe"_s, title);
    // Passing fresh formats keeps the centring, bold and underline of the title out of the
    // paragraphs that follow.
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertText(u"Mär\t08.03.1985 Herr Öztürk {Klammer} \\ Rückstrich"_s);
    // The line separator keeps both lines in one paragraph. The specials go last, so each test can
    // choose characters its output mode can show.
    cursor.insertText(QString(QChar::LineSeparator) + u"zweite Zeile "_s + specials);
    cursor.insertBlock();
    QTextTable *table = cursor.insertTable(2, 2);
    // Cell (1, 0) stays empty, so the writer also has to deal with a cell without text.
    table->cellAt(0, 0).firstCursorPosition().insertText(u"Zelle eins"_s);
    table->cellAt(0, 1).firstCursorPosition().insertText(u"Zelle zwei"_s);
    table->cellAt(1, 1).firstCursorPosition().insertText(u"Schluß"_s);
    // insertTable() leaves the cursor in the first cell; without this move "Ende" would land there
    // instead of in the paragraph after the table.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(u"Ende"_s);
}

class UnrtfReadBack : public ::testing::Test {
  protected:
    void SetUp() override {
        // A failed assertion in SetUp() keeps the test body from running, so a missing program
        // gives this message and not a confusing comparison.
        ASSERT_FALSE(QStandardPaths::findExecutable(u"unrtf"_s).isEmpty())
            << "unrtf is missing (scripts/setup.sh installs it)";
        ASSERT_TRUE(dir_.isValid());
    }

    // Returns what unrtf prints for the given RTF; mode is its command-line switch. EXPECT is used
    // throughout because ASSERT needs a function that returns void, so the output is returned even
    // after a failure.
    QByteArray Run(const QByteArray &rtf, const QString &mode) {
        const QString path = dir_.filePath(u"probe.rtf"_s);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(rtf);
        // Closing flushes the data to disk before the other process opens the file.
        file.close();
        QProcess unrtf;
        unrtf.start(u"unrtf"_s, {mode, path});
        EXPECT_TRUE(unrtf.waitForFinished(30000));
        EXPECT_EQ(unrtf.exitCode(), 0) << unrtf.readAllStandardError().toStdString();
        return unrtf.readAllStandardOutput();
    }

    QTemporaryDir dir_;
};

// unrtf's text mode prints each character as one byte: fine for the Latin-1 range.
TEST_F(UnrtfReadBack, TextModeGivesOurTextWithUmlauts) {
    QTextDocument document;
    // The output is decoded as Latin-1 below, so the specials must stay within that range; a euro
    // sign would not survive.
    FillSample(document, u"ÄÖÜ äöü ß ©"_s);
    const QByteArray output = Run(wfw::WriteRtf(document), u"--text"_s);
    QString text = QString::fromLatin1(output);
    // unrtf prints a header of its own that ends with this dashed line. The 18 characters skipped
    // below are the marker with its newline, so only our text is compared.
    const qsizetype body = text.indexOf(u"-----------------\n"_s);
    ASSERT_GE(body, 0) << output.toStdString();
    text = text.mid(body + 18);
    EXPECT_EQ(Words(text).toStdString(), Words(document.toPlainText()).toStdString());
}

// unrtf's HTML mode names every character, also those outside the code page.
TEST_F(UnrtfReadBack, HtmlModeGivesOurTextWithEuroAndBeyondTheCodePage) {
    QTextDocument document;
    FillSample(document, u"5 € – „Łódź“ → 😀"_s);
    const QByteArray html = Run(wfw::WriteRtf(document), u"--html"_s);
    QTextDocument parsed;
    // Qt's own HTML parser resolves the entities and tags, so both sides are compared as plain
    // text.
    parsed.setHtml(QString::fromUtf8(html));
    EXPECT_EQ(Words(parsed.toPlainText()).toStdString(),
              Words(document.toPlainText()).toStdString());
}

TEST(RtfWriter, WritesCodePage1252AndEscapesTheRest) {
    QTextDocument document;
    document.setPlainText(u"Grüße 5 € Łódź 😀 {a}\\"_s);
    const QByteArray rtf = wfw::WriteRtf(document);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    EXPECT_TRUE(rtf.contains("\\uc1"));
    EXPECT_TRUE(rtf.contains("Gr\\'fc\\'dfe 5 \\'80 \\u321?\\'f3d\\u378? \\u-10179?\\u-8704? "
                             "\\{a\\}\\\\"))
        << rtf.toStdString();
    // Control characters other than line ends fail. Where char is signed, as on x86, raw bytes
    // from 0x80 up are negative and fail too, so the file must be pure ASCII.
    for (const char byte : rtf)
        EXPECT_TRUE(byte >= 0x20 || byte == '\r' || byte == '\n') << int(byte);

    QTextDocument reread;
    ASSERT_TRUE(wfw::ReadRtf(rtf, reread));
    EXPECT_EQ(reread.toPlainText(), document.toPlainText());
}

TEST(RtfWriter, LinesEndWithCrLf) {
    QTextDocument document;
    document.setPlainText(u"eins\nzwei"_s);
    const QByteArray rtf = wfw::WriteRtf(document);
    EXPECT_TRUE(rtf.endsWith("}\r\n"));
    // Each "\r\n" contains one "\n", so equal counts mean that no line feed stands alone.
    EXPECT_EQ(rtf.count("\n"), rtf.count("\r\n"));
    EXPECT_GE(rtf.count("\r\n"), 3);
}

} // namespace
