// SPDX-License-Identifier: GPL-3.0-or-later
// The RTF parser: turns RTF bytes into paragraphs of formatted runs and tables, which the
// reader then builds a document from.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTextOption>
#include <variant>

namespace wfw::rtf {

struct CharState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 0; // 0: the document's default size
    bool operator==(const CharState &) const = default;
};

struct ParaState {
    Qt::Alignment alignment = Qt::AlignLeft;
    QList<QTextOption::Tab> tabs;
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
    int leftIndent = 0; // twips
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    bool inTable = false;
};

struct GroupState {
    CharState chars;
    ParaState para;
    int unicodeSkip = 1; // \ucN: fallback characters after each \uN
    bool skip = false;   // inside a destination whose text is not shown
};

struct Run {
    QString text;
    CharState chars;
};

struct Paragraph {
    QList<Run> runs;
    ParaState para;
};

struct Cell {
    QList<Paragraph> paragraphs;
};

struct Row {
    QList<Cell> cells;
    QList<int> cellx;
};

struct Table {
    QList<Row> rows;
};

using Block = std::variant<Paragraph, Table>;

// The blocks of the RTF text from start on (the opening "{\rtf"); damaged RTF is read as
// far as it goes.
QList<Block> ParseBlocks(const QByteArray &rtf, qsizetype start);

} // namespace wfw::rtf
