// SPDX-License-Identifier: GPL-3.0-or-later
// Lays out the plain help text as a formatted document for the help PDF.
#include "HelpDocument.h"

#include <QRegularExpression>
#include <QSet>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

namespace wfw {
namespace {

// Two passes over the lines build the document: the first collects the underlined headings and
// finds where they begin, the second turns headings and paragraphs into text blocks. RuleUnder
// settles what a heading is for both passes, so they agree on where a paragraph ends. The blocks
// all go through one Layout, which appends at its cursor, so its calls must come in reading order.
enum class Rule { None, Major, Minor };

// The underline must be exactly as long as its line, trailing blanks included: "Title" needs five
// signs, and four or six leave it plain text. The last line has nothing below it and so is no
// heading.
Rule RuleUnder(const QStringList &lines, qsizetype i) {
    if (i + 1 >= lines.size() || lines[i].trimmed().isEmpty())
        return Rule::None;
    const QString &rule = lines[i + 1];
    if (rule.size() != lines[i].size())
        return Rule::None;
    if (rule == QString(rule.size(), u'='))
        return Rule::Major;
    if (rule == QString(rule.size(), u'-'))
        return Rule::Minor;
    return Rule::None;
}

bool IsExampleLine(const QString &line) {
    // Anchored at the start and strict about digits: "24.12.2026" matches, "4.12.2026" does not.
    static const QRegularExpression date(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}"));
    return line.startsWith(QLatin1String("   ")) || line.startsWith(u';') ||
           date.match(line).hasMatch();
}

class Layout {
  public:
    explicit Layout(QTextDocument &document) : cursor_(&document) {}

    void Paragraph(const QString &text, const QTextCharFormat &chars, QTextBlockFormat block) {
        // A cleared document still holds one empty block. The first paragraph takes that block
        // over; inserting another would leave a blank one at the top.
        if (first_) {
            cursor_.setBlockFormat(block);
            cursor_.setBlockCharFormat(chars);
            first_ = false;
        } else {
            cursor_.insertBlock(block, chars);
        }
        cursor_.insertText(text, chars);
    }

  private:
    QTextCursor cursor_;
    bool first_ = true;
};

QTextCharFormat Font(double points, bool bold, bool fixed = false) {
    QTextCharFormat format;
    format.setFontPointSize(points);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    if (fixed)
        format.setFontFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
    return format;
}

QTextBlockFormat Spacing(double before, double after, Qt::Alignment alignment = Qt::AlignLeft) {
    QTextBlockFormat format;
    format.setTopMargin(before);
    format.setBottomMargin(after);
    format.setAlignment(alignment);
    return format;
}

} // namespace

void BuildHelpDocument(const QStringList &lines, QTextDocument &document) {
    document.clear();
    Layout layout(document);

    // Gathered before any layout, since a list of headings can stand ahead of the headings it
    // names.
    QSet<QString> headings;
    // Without a heading this stays at the end, so the whole text becomes title block and the main
    // loop does not run.
    qsizetype firstHeading = lines.size();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (RuleUnder(lines, i) != Rule::None) {
            headings.insert(lines[i]);
            firstHeading = std::min(firstHeading, i);
        }
    }

    // Title block: the name large, the lines under it centred.
    bool nameDone = false;
    for (qsizetype i = 0; i < firstHeading; ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        if (!nameDone) {
            layout.Paragraph(lines[i], Font(26, true), Spacing(120, 12, Qt::AlignHCenter));
            nameDone = true;
        } else {
            layout.Paragraph(lines[i], Font(13, false), Spacing(6, 6, Qt::AlignHCenter));
        }
    }

    qsizetype i = firstHeading;
    while (i < lines.size()) {
        const QString &line = lines[i];
        if (line.trimmed().isEmpty()) {
            ++i;
            continue;
        }
        const Rule rule = RuleUnder(lines, i);
        if (rule == Rule::Major) {
            QTextBlockFormat block = Spacing(24, 8);
            // the sections start on a page of their own, the appendix parts do not
            block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            layout.Paragraph(line, Font(17, true), block);
            // Steps over the underline too, which would otherwise be set as text.
            i += 2;
            continue;
        }
        if (rule == Rule::Minor) {
            layout.Paragraph(line, Font(13.5, true), Spacing(18, 6));
            i += 2;
            continue;
        }
        // One paragraph: the lines up to the next blank line or heading.
        QStringList paragraph;
        // Takes at least one line, since blank lines and headings were handled above; that keeps
        // the outer loop moving.
        while (i < lines.size() && !lines[i].trimmed().isEmpty() &&
               RuleUnder(lines, i) == Rule::None) {
            paragraph << lines[i];
            ++i;
        }
        // A single matching line decides for the whole paragraph. The heading list is tested
        // first, as its indented entries may look like example lines.
        bool example = false;
        bool listOfHeadings = false;
        for (const QString &part : paragraph) {
            example = example || IsExampleLine(part);
            listOfHeadings = listOfHeadings || headings.contains(part.trimmed());
        }
        if (listOfHeadings) {
            for (const QString &part : paragraph) {
                QTextBlockFormat block = Spacing(2, 2);
                // Trimming removes the indent, so the margin has to carry it.
                block.setLeftMargin(part.startsWith(u' ') ? 24 : 0);
                layout.Paragraph(part.trimmed(), Font(11, false), block);
            }
        } else if (example) {
            for (const QString &part : paragraph)
                layout.Paragraph(part, Font(9, false, true), Spacing(0, 0));
            // The example lines have no spacing of their own; this small empty block sets them off
            // from what follows.
            layout.Paragraph(QString(), Font(6, false), Spacing(0, 0));
        } else {
            // Running text, joined into one paragraph; a line opening with "- " begins an item
            // of a list, its dash hanging left of the text.
            QStringList items;
            for (const QString &part : paragraph) {
                // The first line opens an item even without a dash, so last() has something to
                // append to. The lines "a", "- b", "c" give "a" and "- b c".
                if (items.isEmpty() || part.startsWith(QLatin1String("- ")))
                    items << part.trimmed();
                else
                    items.last() += QLatin1Char(' ') + part.trimmed();
            }
            for (QString text : items) {
                QTextBlockFormat block = Spacing(0, 8);
                block.setAlignment(Qt::AlignJustify);
                if (text.startsWith(QLatin1String("- "))) {
                    block.setLeftMargin(18);
                    // The first line starts at 18 - 12 = 6, the wrapped ones at 18.
                    block.setTextIndent(-12);
                    text = QChar(0x2022) + QLatin1Char(' ') + text.mid(2);
                }
                layout.Paragraph(text, Font(11, false), block);
            }
        }
    }
}

} // namespace wfw
