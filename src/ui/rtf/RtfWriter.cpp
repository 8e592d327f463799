// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a QTextDocument as RTF in code page 1252.
#include "ui/rtf/RtfWriter.h"

#include "common/TextCodec.h"
#include "ui/rtf/RtfUnits.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>
#include <cmath>

namespace wfw {
namespace {

constexpr int kDefaultTableWidth = 9000; // twips, a little more than a portrait text width

// The character format as RTF can express it; halfPoints 0 means that the text sets no size of its
// own.
struct CharState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 0;
};

CharState StateOf(const QTextCharFormat &format) {
    CharState state;
    // RTF knows just bold or not bold, so weights above Medium, such as DemiBold, count as bold.
    state.bold = format.fontWeight() > QFont::Medium;
    state.italic = format.fontItalic();
    state.underline = format.fontUnderline();
    const double points = format.fontPointSize();
    // Rounds to the half points that \fs counts in: 10.5 points give 21. An unset size is reported
    // as 0 and stays 0.
    state.halfPoints = points > 0 ? static_cast<int>(std::lround(points * 2)) : 0;
    return state;
}

// Walks the document from frames to tables, paragraphs and text fragments, appending to out_ as it
// goes. Two pieces of state link the steps: chars_ holds the character format a reader would have
// at this point, so SetChars writes just the changes, and afterWord_ tells Text whether a blank
// must separate it from a control word. Both carry on through the whole document, so a Writer
// serves for one call of Write.
class Writer {
  public:
    QByteArray Write(const QTextDocument &document) {
        QString family = document.defaultFont().family();
        // A semicolon ends the entry in the font table, and braces and backslashes are RTF syntax,
        // so none of them may appear in the name.
        family.remove(QRegularExpression(QStringLiteral("[;{}\\\\]")));
        if (family.isEmpty())
            family = QStringLiteral("Arial");
        Raw("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fswiss\\fcharset0 ");
        Text(family);
        Raw(";}}\r\n\\viewkind4\\uc1");
        WriteFrame(document.rootFrame());
        Raw("}\r\n");
        return out_;
    }

  private:
    // The empty paragraphs that a document keeps before and after a table at its start or
    // end are no content: a reader recreates them.
    static bool IsTableEdge(const QTextFrame *frame, QTextFrame::iterator it) {
        // Frames and blocks with text are content in any position.
        if (it.currentFrame() || !it.currentBlock().text().isEmpty())
            return false;
        QTextFrame::iterator next = it;
        ++next;
        // An empty first block directly before a table.
        if (it == frame->begin() && !next.atEnd() &&
            qobject_cast<const QTextTable *>(next.currentFrame()))
            return true;
        // From here on the last block of the frame is meant. An empty block between two tables is
        // kept, since it separates them, and so is the sole block of an empty document; the test
        // for begin also guards the step back below.
        if (!next.atEnd() || it == frame->begin())
            return false;
        QTextFrame::iterator previous = it;
        --previous;
        return qobject_cast<const QTextTable *>(previous.currentFrame()) != nullptr;
    }

    void WriteFrame(const QTextFrame *frame) {
        // Child frames that are not tables have no counterpart in the output; their paragraphs are
        // written in place, in document order.
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (IsTableEdge(frame, it))
                continue;
            if (const QTextFrame *child = it.currentFrame()) {
                if (const auto *table = qobject_cast<const QTextTable *>(child))
                    WriteTable(table);
                else
                    WriteFrame(child);
            } else {
                WriteParagraph(it.currentBlock(), false);
                Raw("\\par\r\n");
            }
        }
    }

    void WriteTable(const QTextTable *table) {
        const int columns = table->columns();
        QList<int> cellx;
        const QList<QTextLength> widths = table->format().columnWidthConstraints();
        int right = 0;
        for (int c = 0; c < columns; ++c) {
            // Without a fixed width a column gets an equal share: with three columns 9000 / 3 =
            // 3000 twips.
            int width = kDefaultTableWidth / columns;
            if (c < widths.size() && widths[c].type() == QTextLength::FixedLength)
                width = std::max(PixelsToTwips(widths[c].rawValue()), 1);
            // \cellx wants right edges, so widths are summed: columns of 200 and 400 pixels are
            // 3000 and 6000 twips and give the edges 3000 and 9000.
            right += width;
            cellx.append(right);
        }
        for (int r = 0; r < table->rows(); ++r) {
            // The definition is repeated for each row, as RTF describes rows and not tables.
            Raw("\\trowd\\trgaph70");
            for (const int x : cellx) {
                Raw("\\cellx");
                Raw(QByteArray::number(x));
            }
            Raw("\r\n");
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // A cell spanning several columns or rows is written once, at its origin.
                if (cell.row() == r && cell.column() == c) {
                    bool firstBlock = true;
                    for (auto it = cell.begin(); !it.atEnd(); ++it) {
                        if (it.currentFrame())
                            continue; // tables inside tables are flattened away
                        // \par goes between paragraphs and not after the last one, which \cell
                        // ends; one more would be read back as an extra empty paragraph.
                        if (!firstBlock)
                            Raw("\\par\r\n");
                        WriteParagraph(it.currentBlock(), true);
                        firstBlock = false;
                    }
                    if (firstBlock)
                        Raw("\\pard\\intbl");
                } else {
                    // A covered position still gets an empty cell, so that each row has as many
                    // \cell as \cellx.
                    Raw("\\pard\\intbl");
                }
                Raw("\\cell\r\n");
            }
            Raw("\\row\r\n");
        }
    }

    void WriteParagraph(const QTextBlock &block, bool inTable) {
        const QTextBlockFormat format = block.blockFormat();
        // Resets the paragraph format of the one before, so left alignment and zero values below
        // need no word. It does not touch the character format, so chars_ stays valid.
        Raw("\\pard");
        if (inTable)
            Raw("\\intbl");
        // Drops the vertical flags, leaving the horizontal ones to be tested.
        const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
        if (alignment & Qt::AlignHCenter)
            Raw("\\qc");
        else if (alignment & Qt::AlignRight)
            Raw("\\qr");
        else if (alignment & Qt::AlignJustify)
            Raw("\\qj");
        Number("\\li", format.leftMargin());
        Number("\\ri", format.rightMargin());
        Number("\\fi", format.textIndent());
        Number("\\sb", format.topMargin());
        Number("\\sa", format.bottomMargin());
        // The type word must stand before its \tx; a left tab has none.
        for (const QTextOption::Tab &tab : format.tabPositions()) {
            if (tab.type == QTextOption::RightTab)
                Raw("\\tqr");
            else if (tab.type == QTextOption::CenterTab)
                Raw("\\tqc");
            else if (tab.type == QTextOption::DelimiterTab)
                Raw("\\tqdec");
            Raw("\\tx");
            Raw(QByteArray::number(PixelsToTwips(tab.position)));
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            // The format words must be out before the text they apply to.
            SetChars(StateOf(fragment.charFormat()));
            Text(fragment.text());
        }
    }

    void Number(const char *word, double pixels) {
        // Tested after rounding, so a tiny margin such as 0.03 pixels (0.45 twips) writes nothing.
        // 48 pixels become 720, and an indent of -24 becomes -360.
        const int twips = PixelsToTwips(pixels);
        if (twips == 0)
            return;
        Raw(word);
        Raw(QByteArray::number(twips));
    }

    void SetChars(const CharState &wanted) {
        if (wanted.halfPoints == 0 && chars_.halfPoints != 0) {
            // Only \plain returns to the reader's default size.
            Raw("\\plain");
            // \plain also ends bold, italic and underline, so the record is cleared and the
            // comparisons below write again whatever is still wanted.
            chars_ = CharState{};
        }
        if (wanted.bold != chars_.bold)
            Raw(wanted.bold ? "\\b" : "\\b0");
        if (wanted.italic != chars_.italic)
            Raw(wanted.italic ? "\\i" : "\\i0");
        if (wanted.underline != chars_.underline)
            Raw(wanted.underline ? "\\ul" : "\\ulnone");
        if (wanted.halfPoints != chars_.halfPoints) {
            Raw("\\fs");
            Raw(QByteArray::number(wanted.halfPoints > 0 ? wanted.halfPoints : 24));
        }
        chars_ = wanted;
    }

    // A control word; text written after it needs the delimiting blank.
    void Raw(const char *bytes) { Raw(QByteArray(bytes)); }
    void Raw(const QByteArray &bytes) {
        out_ += bytes;
        // A word ends in a small letter or a digit. Text directly after it would be read as part
        // of it: "\b" and "x" would form "\bx", and "\fs24" and "5" would form "\fs245". After a
        // blank, brace or line break nothing is needed.
        const char last = bytes.isEmpty() ? ' ' : bytes.back();
        afterWord_ = (last >= 'a' && last <= 'z') || (last >= '0' && last <= '9');
    }

    // For output that ends by itself, such as \~ or \'e4. Its last byte may be a letter or digit,
    // but a blank after it would show up as text, so the mark is cleared regardless.
    void Symbol(const QByteArray &bytes) {
        out_ += bytes;
        afterWord_ = false;
    }

    void Text(const QString &text) {
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            // Comes first, as these three would otherwise pass as plain ASCII and break the group
            // structure.
            if (u == '\\' || u == '{' || u == '}') {
                Symbol(QByteArray("\\") + static_cast<char>(u));
            } else if (u == '\t') {
                Raw("\\tab");
            } else if (u == QChar::LineSeparator || u == '\n' || u == QChar::ParagraphSeparator) {
                Raw("\\line");
            } else if (u == 0x00A0) {
                // Must stand before the Windows-1252 branch, which could write this character as a
                // plain hex byte.
                Symbol("\\~");
            } else if (u == QChar::ObjectReplacementCharacter || u < 0x20) {
                // images and control characters have no text form
            } else if (u < 0x80) {
                // The blank is used up as delimiter by the reader. Text that itself begins with a
                // blank therefore gets two after a word.
                if (afterWord_)
                    out_ += ' ';
                out_ += static_cast<char>(u);
                afterWord_ = false;
            } else if (const auto byte = EncodeWindows1252(QString(ch))) {
                // Characters of the code page are written as hex bytes, "ä" as \'e4, which keeps
                // the output pure ASCII.
                Symbol("\\'" + byte->toHex());
            } else {
                // \uc1: one fallback character for readers without Unicode
                Raw("\\u");
                Raw(QByteArray::number(u > 32767 ? static_cast<int>(u) - 65536
                                                 : static_cast<int>(u)));
                Symbol("?");
            }
        }
    }

    QByteArray out_;
    bool afterWord_ = false;
    // Starts with the defaults that a reader has at the beginning of the document, so plain text
    // at the default size needs no format words.
    CharState chars_;
};

} // namespace

QByteArray WriteRtf(const QTextDocument &document) {
    // A new Writer for each call, so that no output or format state is carried over.
    return Writer().Write(document);
}

} // namespace wfw
