// Reads RTF into a QTextDocument: paragraphs, character and paragraph formatting, tables.
#include "ui/rtf/RtfReader.h"

#include "common/TextCodec.h"
#include "ui/rtf/RtfUnits.h"

#include <QList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextTable>
#include <QTextTableFormat>
#include <algorithm>
#include <variant>

namespace wfw {
namespace {

// Beyond these limits damaged input is still read, but no longer grows the structures.
constexpr int kMaxGroupDepth = 512;
constexpr int kMaxCellsPerRow = 63; // what word processors allow
constexpr int kMaxTwips = 31680;    // 22 inches, the widest page RTF describes
constexpr int kMaxHalfPoints = 3276;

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

// Destinations whose content is no text of the document.
bool IsSkippedDestination(const QByteArray &word) {
    static const char *const kSkipped[] = {"fonttbl",
                                           "colortbl",
                                           "stylesheet",
                                           "info",
                                           "pict",
                                           "object",
                                           "header",
                                           "headerl",
                                           "headerr",
                                           "headerf",
                                           "footer",
                                           "footerl",
                                           "footerr",
                                           "footerf",
                                           "fldinst",
                                           "footnote",
                                           "annotation",
                                           "themedata",
                                           "listtable",
                                           "filetbl",
                                           "revtbl",
                                           "rsidtbl",
                                           "latentstyles",
                                           "datastore",
                                           "xmlnstbl",
                                           "generator",
                                           "listoverridetable",
                                           "colorschememapping",
                                           "pgdsctbl",
                                           "template",
                                           "bkmkstart",
                                           "bkmkend",
                                           "txe",
                                           "xe",
                                           "tc"};
    for (const char *name : kSkipped) {
        if (word == name)
            return true;
    }
    return false;
}

bool IsUnderlineWord(const QByteArray &word) {
    static const char *const kUnderlines[] = {
        "ul",         "uld",       "uldash",     "uldashd", "uldashdd", "uldb",
        "ulhwave",    "ulldash",   "ulth",       "ulthd",   "ulthdash", "ulthdashd",
        "ulthdashdd", "ulthldash", "ululdbwave", "ulw",     "ulwave"};
    for (const char *name : kUnderlines) {
        if (word == name)
            return true;
    }
    return false;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsSpecial(char c) {
    return c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n';
}

class Parser {
  public:
    explicit Parser(const QByteArray &rtf) : data_(rtf) {}

    QList<Block> Parse(qsizetype start) {
        pos_ = start;
        stack_.append(GroupState{});
        while (pos_ < data_.size() && !finished_) {
            const char c = data_[pos_];
            if (c == '{') {
                ++pos_;
                OpenGroup();
            } else if (c == '}') {
                ++pos_;
                CloseGroup();
            } else if (c == '\\') {
                ++pos_;
                ReadControl();
            } else if (c == '\r' || c == '\n') {
                ++pos_;
            } else if (fallbackToSkip_ > 0) {
                ++pos_;
                AddByte(static_cast<unsigned char>(c));
            } else {
                // plain text up to the next control character, in one piece
                const qsizetype textStart = pos_;
                while (pos_ < data_.size() && !IsSpecial(data_[pos_]))
                    ++pos_;
                AddText(DecodeWindows1252(data_.mid(textStart, pos_ - textStart)));
            }
        }
        FinishParagraph();
        FlushTable();
        return blocks_;
    }

  private:
    GroupState &Top() { return stack_.last(); }

    void OpenGroup() {
        fallbackToSkip_ = 0;
        if (stack_.size() >= kMaxGroupDepth) {
            ++overflowDepth_;
            return;
        }
        stack_.append(stack_.last());
    }

    void CloseGroup() {
        fallbackToSkip_ = 0;
        if (overflowDepth_ > 0) {
            --overflowDepth_;
            return;
        }
        if (stack_.size() > 2) {
            stack_.removeLast();
            return;
        }
        // The closing brace of the document: whatever follows is no part of it.
        finished_ = true;
    }

    // True while the fallback text after \uN is being passed over.
    bool ConsumeFallback() {
        if (fallbackToSkip_ <= 0)
            return false;
        --fallbackToSkip_;
        return true;
    }

    void ReadControl() {
        if (pos_ >= data_.size())
            return;
        const char c = data_[pos_];
        if (!IsLetter(c)) {
            ++pos_;
            ReadSymbol(c);
            return;
        }
        QByteArray word;
        while (pos_ < data_.size() && IsLetter(data_[pos_])) {
            if (word.size() < 32)
                word.append(data_[pos_]);
            ++pos_;
        }
        bool negative = false;
        if (pos_ + 1 < data_.size() && data_[pos_] == '-' && IsDigit(data_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        bool hasParameter = false;
        long long value = 0;
        while (pos_ < data_.size() && IsDigit(data_[pos_])) {
            hasParameter = true;
            value = std::min(value * 10 + (data_[pos_] - '0'), 1000000000LL);
            ++pos_;
        }
        if (pos_ < data_.size() && data_[pos_] == ' ')
            ++pos_;
        const int parameter = static_cast<int>(negative ? -value : value);
        if (ConsumeFallback())
            return;
        ControlWord(word, hasParameter, parameter);
    }

    void ReadSymbol(char c) {
        if (c == '\'') {
            int byte = -1;
            if (pos_ + 1 < data_.size()) {
                const int high = HexValue(data_[pos_]);
                const int low = HexValue(data_[pos_ + 1]);
                if (high >= 0 && low >= 0) {
                    byte = high * 16 + low;
                    pos_ += 2;
                }
            }
            if (byte >= 0)
                AddByte(static_cast<unsigned char>(byte));
            else
                ConsumeFallback();
            return;
        }
        if (ConsumeFallback())
            return;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            AddText(QString(QLatin1Char(c)));
            break;
        case '~':
            AddText(QString(QChar(0x00A0)));
            break;
        case '-':
            AddText(QString(QChar(0x00AD)));
            break;
        case '_':
            AddText(QString(QChar(0x2011)));
            break;
        case '*':
            // An optional destination: none of them carries text this reader shows.
            Top().skip = true;
            break;
        case '\r':
        case '\n':
            if (!Top().skip)
                EndParagraph();
            break;
        default:
            break;
        }
    }

    void ControlWord(const QByteArray &w, bool hasParameter, int parameter) {
        if (w == "bin") {
            // raw bytes of a picture or object, which may hold any brace or backslash
            pos_ += std::clamp<qsizetype>(parameter, 0, data_.size() - pos_);
            return;
        }
        GroupState &state = Top();
        if (IsSkippedDestination(w)) {
            state.skip = true;
            return;
        }
        if (w == "uc") {
            state.unicodeSkip = std::clamp(parameter, 0, 10);
            return;
        }
        if (state.skip)
            return;
        const bool on = !hasParameter || parameter != 0;
        CharState &chars = state.chars;
        ParaState &para = state.para;
        if (w == "par" || w == "sect" || w == "page") {
            EndParagraph();
        } else if (w == "line") {
            AddText(QString(QChar::LineSeparator));
        } else if (w == "tab") {
            AddText(QStringLiteral("\t"));
        } else if (w == "u" && hasParameter) {
            const char16_t unit =
                static_cast<char16_t>(parameter < 0 ? parameter + 65536 : parameter);
            AddText(QString(QChar(unit)));
            fallbackToSkip_ = state.unicodeSkip;
        } else if (w == "b") {
            chars.bold = on;
        } else if (w == "i") {
            chars.italic = on;
        } else if (IsUnderlineWord(w)) {
            chars.underline = on;
        } else if (w == "ulnone") {
            chars.underline = false;
        } else if (w == "fs") {
            chars.halfPoints = hasParameter ? std::clamp(parameter, 1, kMaxHalfPoints) : 24;
        } else if (w == "plain") {
            chars = CharState{};
        } else if (w == "pard") {
            para = ParaState{};
        } else if (w == "ql") {
            para.alignment = Qt::AlignLeft;
        } else if (w == "qc") {
            para.alignment = Qt::AlignHCenter;
        } else if (w == "qr") {
            para.alignment = Qt::AlignRight;
        } else if (w == "qj") {
            para.alignment = Qt::AlignJustify;
        } else if (w == "tqr") {
            para.nextTabType = QTextOption::RightTab;
        } else if (w == "tqc") {
            para.nextTabType = QTextOption::CenterTab;
        } else if (w == "tqdec") {
            para.nextTabType = QTextOption::DelimiterTab;
        } else if (w == "tx" && hasParameter) {
            AddTabStop(para, parameter);
        } else if (w == "li") {
            para.leftIndent = std::clamp(parameter, -kMaxTwips, kMaxTwips);
        } else if (w == "ri") {
            para.rightIndent = std::clamp(parameter, -kMaxTwips, kMaxTwips);
        } else if (w == "fi") {
            para.firstIndent = std::clamp(parameter, -kMaxTwips, kMaxTwips);
        } else if (w == "sb") {
            para.spaceBefore = std::clamp(parameter, 0, kMaxTwips);
        } else if (w == "sa") {
            para.spaceAfter = std::clamp(parameter, 0, kMaxTwips);
        } else if (w == "intbl") {
            para.inTable = true;
        } else if (w == "cell") {
            EndCell();
        } else if (w == "nestcell") {
            EndParagraph();
        } else if (w == "row") {
            EndRow();
        } else if (w == "trowd") {
            rowDefinition_.clear();
        } else if (w == "cellx" && hasParameter) {
            if (rowDefinition_.size() < kMaxCellsPerRow)
                rowDefinition_.append(std::clamp(parameter, -kMaxTwips, kMaxTwips));
        } else if (w == "emdash") {
            AddText(QString(QChar(0x2014)));
        } else if (w == "endash") {
            AddText(QString(QChar(0x2013)));
        } else if (w == "bullet") {
            AddText(QString(QChar(0x2022)));
        } else if (w == "lquote") {
            AddText(QString(QChar(0x2018)));
        } else if (w == "rquote") {
            AddText(QString(QChar(0x2019)));
        } else if (w == "ldblquote") {
            AddText(QString(QChar(0x201C)));
        } else if (w == "rdblquote") {
            AddText(QString(QChar(0x201D)));
        } else if (w == "emspace") {
            AddText(QString(QChar(0x2003)));
        } else if (w == "enspace") {
            AddText(QString(QChar(0x2002)));
        }
    }

    static void AddTabStop(ParaState &para, int twips) {
        QTextOption::Tab tab;
        tab.position = TwipsToPixels(std::clamp(twips, 0, kMaxTwips));
        tab.type = para.nextTabType;
        if (tab.type == QTextOption::DelimiterTab)
            tab.delimiter = QLatin1Char(',');
        para.nextTabType = QTextOption::LeftTab;
        if (para.tabs.size() < 256)
            para.tabs.append(tab);
    }

    void AddByte(unsigned char byte) {
        if (ConsumeFallback())
            return;
        AddText(DecodeWindows1252(QByteArray(1, static_cast<char>(byte))));
    }

    void AddText(QString text) {
        if (Top().skip)
            return;
        // Control characters and the document's own markers (object and frame places) are
        // no text; a paragraph separator here is a line break within the paragraph.
        text.removeIf([](QChar ch) {
            const char16_t u = ch.unicode();
            return (u < 0x20 && u != '\t') || u == QChar::ObjectReplacementCharacter ||
                   u == 0xFDD0 || u == 0xFDD1;
        });
        text.replace(QChar::ParagraphSeparator, QChar::LineSeparator);
        if (text.isEmpty())
            return;
        if (!runs_.isEmpty() && runs_.last().chars == Top().chars)
            runs_.last().text += text;
        else
            runs_.append(Run{text, Top().chars});
    }

    Paragraph TakeParagraph() {
        Paragraph paragraph{runs_, Top().para};
        runs_.clear();
        return paragraph;
    }

    void EndParagraph() {
        if (Top().para.inTable) {
            cell_.paragraphs.append(TakeParagraph());
            return;
        }
        FlushTable();
        blocks_.append(TakeParagraph());
    }

    void EndCell() {
        cell_.paragraphs.append(TakeParagraph());
        if (row_.cells.size() < kMaxCellsPerRow) {
            row_.cells.append(cell_);
        } else {
            row_.cells.last().paragraphs += cell_.paragraphs;
        }
        cell_ = Cell{};
    }

    void EndRow() {
        if (!runs_.isEmpty() || !cell_.paragraphs.isEmpty())
            EndCell();
        if (row_.cells.isEmpty())
            return;
        row_.cellx = rowDefinition_;
        rows_.append(row_);
        row_ = Row{};
    }

    // Text left at the end of the document without its closing \par.
    void FinishParagraph() {
        if (runs_.isEmpty() && cell_.paragraphs.isEmpty())
            return;
        if (Top().para.inTable || !cell_.paragraphs.isEmpty() || !row_.cells.isEmpty()) {
            EndRow();
            return;
        }
        blocks_.append(TakeParagraph());
    }

    void FlushTable() {
        if (!cell_.paragraphs.isEmpty() || !row_.cells.isEmpty())
            EndRow();
        if (rows_.isEmpty())
            return;
        blocks_.append(Table{rows_});
        rows_.clear();
    }

    const QByteArray &data_;
    qsizetype pos_ = 0;
    bool finished_ = false;
    QList<GroupState> stack_;
    int overflowDepth_ = 0;
    int fallbackToSkip_ = 0;
    QList<Run> runs_;
    Cell cell_;
    Row row_;
    QList<int> rowDefinition_;
    QList<Row> rows_;
    QList<Block> blocks_;
};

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
        std::stable_sort(tabs.begin(), tabs.end(),
                         [](const auto &a, const auto &b) { return a.position < b.position; });
        format.setTabPositions(tabs);
    }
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
    for (const Run &run : paragraph.runs)
        cursor.insertText(run.text, CharFormat(run.chars));
}

// Fills the block under the cursor with the first paragraph, adds blocks for the others.
void InsertParagraphs(QTextCursor &cursor, const QList<Paragraph> &paragraphs, bool freshBlock) {
    for (const Paragraph &paragraph : paragraphs) {
        const QTextCharFormat startFormat =
            paragraph.runs.isEmpty() ? QTextCharFormat() : CharFormat(paragraph.runs.first().chars);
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
        for (int c = 0; c < row.cells.size(); ++c) {
            QTextCursor cellCursor = qtable->cellAt(r, c).firstCursorPosition();
            InsertParagraphs(cellCursor, row.cells[c].paragraphs, true);
        }
    }
    cursor.movePosition(QTextCursor::End);
}

} // namespace

bool ReadRtf(const QByteArray &rtf, QTextDocument &document) {
    qsizetype start = 0;
    while (start < rtf.size() &&
           (rtf[start] == ' ' || rtf[start] == '\t' || rtf[start] == '\r' || rtf[start] == '\n'))
        ++start;
    if (!rtf.mid(start, 5).startsWith("{\\rtf"))
        return false;
    Parser parser(rtf);
    const QList<Block> blocks = parser.Parse(start);

    document.clear();
    QTextCursor cursor(&document);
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
