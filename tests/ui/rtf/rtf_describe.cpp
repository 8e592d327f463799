// SPDX-License-Identifier: GPL-3.0-or-later
// A readable description of a QTextDocument's structure and formatting, for comparisons.
#include "rtf_describe.h"

#include "ui/rtf/RtfUnits.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>

namespace {

// The parts are added in a fixed order, so equal formatting gives an equal string and
// DescribeBlock can find run borders by comparing strings. Bold and underlined at 10 pt gives "b u
// 10"; a format with none of these gives an empty string.
QString Attributes(const QTextCharFormat &format) {
    QStringList parts;
    // Demi-bold and heavier weights count as bold, medium and lighter ones do not.
    if (format.fontWeight() > QFont::Medium)
        parts << QStringLiteral("b");
    if (format.fontItalic())
        parts << QStringLiteral("i");
    if (format.fontUnderline())
        parts << QStringLiteral("u");
    // fontPointSize() is 0 when the format sets no size, so a size shows only where the document
    // states one.
    if (format.fontPointSize() > 0)
        parts << QString::number(format.fontPointSize());
    return parts.join(QLatin1Char(' '));
}

QString Visible(QString text) {
    text.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    // A line separator breaks the line inside a block; as "\n" it stays distinct from a new
    // paragraph, which gets its own "P" line.
    text.replace(QChar::LineSeparator, QStringLiteral("\\n"));
    text.replace(QChar(0x00A0), QStringLiteral("<nbsp>"));
    return text;
}

QString DescribeBlock(const QTextBlock &block) {
    const QTextBlockFormat format = block.blockFormat();
    QString line = QStringLiteral("P");
    // Left or unset alignment adds no word, so a plain paragraph is just "P".
    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignHCenter)
        line += QStringLiteral(" center");
    else if (alignment & Qt::AlignRight)
        line += QStringLiteral(" right");
    else if (alignment & Qt::AlignJustify)
        line += QStringLiteral(" justify");
    const std::pair<const char *, double> lengths[] = {{"li", format.leftMargin()},
                                                       {"ri", format.rightMargin()},
                                                       {"fi", format.textIndent()},
                                                       {"sb", format.topMargin()},
                                                       {"sa", format.bottomMargin()}};
    for (const auto &[name, pixels] : lengths) {
        // The test is made on the converted value, so a length that comes to 0 twips is left out.
        if (wfw::PixelsToTwips(pixels) != 0)
            line +=
                QStringLiteral(" %1=%2").arg(QLatin1String(name)).arg(wfw::PixelsToTwips(pixels));
    }
    QStringList tabs;
    // Right tabs get an "r" and centre tabs a "c", such as "568,4092r"; other types show the bare
    // position.
    for (const QTextOption::Tab &tab : format.tabPositions())
        tabs << QString::number(wfw::PixelsToTwips(tab.position)) +
                    (tab.type == QTextOption::RightTab    ? QStringLiteral("r")
                     : tab.type == QTextOption::CenterTab ? QStringLiteral("c")
                                                          : QString());
    if (!tabs.isEmpty())
        line += QStringLiteral(" tabs=") + tabs.join(QLatin1Char(','));
    line += QStringLiteral(" | ");
    // Adjacent fragments with the same attributes count as one run.
    QString runAttributes;
    QString runText;
    // Writes the collected run with the attributes still held in runAttributes, so it must run
    // before they are overwritten.
    auto flush = [&] {
        if (runText.isEmpty())
            return;
        line += QLatin1Char('[') + runAttributes + QLatin1Char(']') + Visible(runText);
        runText.clear();
    };
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QString attributes = Attributes(it.fragment().charFormat());
        // At the first fragment runText is still empty, so flush() writes nothing. Fragments "bo"
        // and "ld" in bold, then " x" plain, give "[b]bold[] x".
        if (attributes != runAttributes)
            flush();
        runAttributes = attributes;
        runText += it.fragment().text();
    }
    // No change of attributes follows the last run, so it has to be written here.
    flush();
    // An empty paragraph becomes "P |"; ordinary blanks at the end of a paragraph's text go too,
    // and so are not compared.
    return line.trimmed();
}

// The iterator stands either on a child frame or on a block, so the lines come out in document
// order.
void DescribeFrame(const QTextFrame *frame, const QString &indent, QStringList &lines) {
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        // Tables are tested for first because a QTextTable is also a QTextFrame and would
        // otherwise be listed without its size and cells.
        if (const auto *table = qobject_cast<const QTextTable *>(it.currentFrame())) {
            QStringList widths;
            for (const QTextLength &width : table->format().columnWidthConstraints())
                widths << QString::number(wfw::PixelsToTwips(width.rawValue()));
            lines << indent + QStringLiteral("T %1x%2 widths=%3")
                                  .arg(table->rows())
                                  .arg(table->columns())
                                  .arg(widths.join(QLatin1Char(',')));
            for (int r = 0; r < table->rows(); ++r) {
                for (int c = 0; c < table->columns(); ++c) {
                    // cellAt() returns the same cell for each position a merged cell covers, so
                    // its content is repeated there.
                    const QTextTableCell cell = table->cellAt(r, c);
                    lines << indent + QStringLiteral("  C%1,%2").arg(r).arg(c);
                    for (auto cellIt = cell.begin(); !cellIt.atEnd(); ++cellIt) {
                        // Only the cell's own paragraphs are listed; a frame or table nested in a
                        // cell is passed over.
                        if (!cellIt.currentFrame())
                            lines << indent + QStringLiteral("    ") +
                                         DescribeBlock(cellIt.currentBlock());
                    }
                }
            }
        } else if (it.currentFrame()) {
            DescribeFrame(it.currentFrame(), indent, lines);
        } else {
            lines << indent + DescribeBlock(it.currentBlock());
        }
    }
}

} // namespace

QString DescribeDocument(const QTextDocument &document) {
    QStringList lines;
    DescribeFrame(document.rootFrame(), QString(), lines);
    // The last line ends with a newline too, so expected texts must end with one.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
