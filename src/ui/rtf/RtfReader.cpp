// SPDX-License-Identifier: GPL-3.0-or-later
// Reads RTF into a QTextDocument: paragraphs, character and paragraph formatting, tables.
// The parser gives the blocks; this builds the document from them.
#include "ui/rtf/RtfReader.h"

#include "ui/rtf/RtfParser.h"
#include "ui/rtf/RtfUnits.h"

#include <QList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextTable>
#include <QTextTableFormat>
#include <algorithm>

namespace wfw {
namespace {

using namespace rtf;

// Sets just what differs from the default, so a run with size 0 takes the document's default font
// size. An odd half-point count is kept exactly: 21 gives 10.5 points.
QTextCharFormat CharFormat(const CharState &chars) {
    QTextCharFormat format;
    if (chars.bold)
        format.setFontWeight(QFont::Bold);
    if (chars.italic)
        format.setFontItalic(true);
    if (chars.underline)
        format.setFontUnderline(true);
    if (chars.halfPoints > 0)
        format.setFontPointSize(chars.halfPoints / 2.0);
    return format;
}

QTextBlockFormat BlockFormat(const ParaState &para) {
    QTextBlockFormat format;
    format.setAlignment(para.alignment);
    if (!para.tabs.isEmpty()) {
        QList<QTextOption::Tab> tabs = para.tabs;
        // Stops come in the order of the file, while the layout expects them by position; the
        // stable sort keeps stops at the same position in file order.
        std::stable_sort(tabs.begin(), tabs.end(),
                         [](const auto &a, const auto &b) { return a.position < b.position; });
        format.setTabPositions(tabs);
    }
    // Zero values are left unset, as they equal the format's default. 720 twips become a margin of
    // 48 pixels.
    if (para.leftIndent != 0)
        format.setLeftMargin(TwipsToPixels(para.leftIndent));
    if (para.rightIndent != 0)
        format.setRightMargin(TwipsToPixels(para.rightIndent));
    if (para.firstIndent != 0)
        format.setTextIndent(TwipsToPixels(para.firstIndent));
    if (para.spaceBefore != 0)
        format.setTopMargin(TwipsToPixels(para.spaceBefore));
    if (para.spaceAfter != 0)
        format.setBottomMargin(TwipsToPixels(para.spaceAfter));
    return format;
}

void InsertRuns(QTextCursor &cursor, const Paragraph &paragraph) {
    // The parser has removed line feeds and paragraph separators from the run text, so each run
    // stays within the current block.
    for (const Run &run : paragraph.runs)
        cursor.insertText(run.text, CharFormat(run.chars));
}

// Fills the block under the cursor with the first paragraph, adds blocks for the others.
void InsertParagraphs(QTextCursor &cursor, const QList<Paragraph> &paragraphs, bool freshBlock) {
    for (const Paragraph &paragraph : paragraphs) {
        // The block's own character format follows its first run, which gives the block a matching
        // format from its start; a paragraph without runs gets the default.
        const QTextCharFormat startFormat =
            paragraph.runs.isEmpty() ? QTextCharFormat() : CharFormat(paragraph.runs.first().chars);
        // A new document, a new table cell and the place after a table already hold an empty
        // block. Filling it instead of inserting another avoids a blank line there.
        if (freshBlock) {
            cursor.setBlockFormat(BlockFormat(paragraph.para));
            cursor.setBlockCharFormat(startFormat);
        } else {
            cursor.insertBlock(BlockFormat(paragraph.para), startFormat);
        }
        freshBlock = false;
        InsertRuns(cursor, paragraph);
    }
}

void InsertTable(QTextCursor &cursor, const Table &table) {
    qsizetype columns = 1;
    // Needs at least one row, which the parser ensures. Of several equally wide rows the first one
    // supplies the column widths.
    const Row *widest = &table.rows.first();
    for (const Row &row : table.rows) {
        if (row.cells.size() > columns) {
            columns = row.cells.size();
            widest = &row;
        }
    }
    QTextTableFormat format;
    format.setCellPadding(2);
    format.setCellSpacing(0);
    format.setBorderCollapse(true);
    // Widths are used when the row has one edge per cell; otherwise the columns are left to the
    // layout.
    if (widest->cellx.size() == columns) {
        QList<QTextLength> widths;
        int left = 0;
        for (const int right : widest->cellx) {
            widths.append(
                QTextLength(QTextLength::FixedLength, TwipsToPixels(std::max(right - left, 15))));
            left = right;
        }
        format.setColumnWidthConstraints(widths);
    }
    QTextTable *qtable =
        cursor.insertTable(static_cast<int>(table.rows.size()), static_cast<int>(columns), format);
    for (int r = 0; r < table.rows.size(); ++r) {
        const Row &row = table.rows[r];
        // A row with fewer cells than the widest leaves its remaining columns empty.
        for (int c = 0; c < row.cells.size(); ++c) {
            QTextCursor cellCursor = qtable->cellAt(r, c).firstCursorPosition();
            InsertParagraphs(cellCursor, row.cells[c].paragraphs, true);
        }
    }
    // Leaves the table for the empty block that follows it, which is why ReadRtf treats the next
    // paragraph as going into a fresh block.
    cursor.movePosition(QTextCursor::End);
}

} // namespace

bool ReadRtf(const QByteArray &rtf, QTextDocument &document) {
    qsizetype start = 0;
    while (start < rtf.size() &&
           (rtf[start] == ' ' || rtf[start] == '\t' || rtf[start] == '\r' || rtf[start] == '\n'))
        ++start;
    // Tested before anything is changed, so the document keeps its content when the result is
    // false. Short or empty input fails the test as well.
    if (!rtf.mid(start, 5).startsWith("{\\rtf"))
        return false;
    const QList<Block> blocks = ParseBlocks(rtf, start);

    document.clear();
    QTextCursor cursor(&document);
    // Groups all insertions into one edit, so the layout is not updated after each of them.
    cursor.beginEditBlock();
    bool freshBlock = true;
    for (const Block &block : blocks) {
        if (const auto *paragraph = std::get_if<Paragraph>(&block)) {
            InsertParagraphs(cursor, {*paragraph}, freshBlock);
            freshBlock = false;
        } else {
            InsertTable(cursor, std::get<Table>(block));
            freshBlock = true;
        }
    }
    cursor.endEditBlock();
    return true;
}

} // namespace wfw
