// SPDX-License-Identifier: GPL-3.0-or-later
// The RTF parser: turns RTF bytes into paragraphs of formatted runs and tables, which the
// reader then builds a document from.
#include "ui/rtf/RtfParser.h"

#include "common/TextCodec.h"
#include "ui/rtf/RtfUnits.h"

#include <algorithm>

namespace wfw::rtf {
namespace {

// Beyond these limits damaged input is still read, but no longer grows the structures.
constexpr int kMaxGroupDepth = 512;
// Caps the cells of a row and its \cellx edges alike, so an overlong row ends up with 63 of each
// and the two lists can still be matched by count.
constexpr int kMaxCellsPerRow = 63; // what word processors allow
constexpr int kMaxTwips = 31680;    // 22 inches, the widest page RTF describes
// Upper bound for \fsN, which counts half points: 3276 stands for 1638 points.
constexpr int kMaxHalfPoints = 3276;

// Destinations whose content is no text of the document.
bool IsSkippedDestination(const QByteArray &word) {
    // Any of these words marks its group as skipped, and groups opened inside inherit the mark.
    // The match is exact and case-sensitive, so each header and footer variant has its own entry.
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

// Gives 0 to 15 for a hex digit of either case and -1 for anything else; ReadSymbol relies on the
// negative value to spot a broken \'hh.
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
// These characters must match the branches at the top of the loop in Parse. One listed here
// without a branch there would stop the text scan before it moves, and the loop would hang; one
// with a branch but not listed here would be swallowed as text.
bool IsSpecial(char c) {
    return c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n';
}

// A single pass over the bytes. Parse hands braces to the group stack, backslashes to ReadControl
// and the rest to AddText, which collects runs in runs_. Finished content moves outward step by
// step: runs_ become a paragraph, which goes to blocks_ or, inside a table, to cell_; cell_ goes
// to row_, row_ to rows_, and rows_ become one Table block. The fields are not reset between
// calls, so each text needs a new Parser.
class Parser {
  public:
    explicit Parser(const QByteArray &rtf) : data_(rtf) {}

    QList<Block> Parse(qsizetype start) {
        pos_ = start;
        // A default state lies below the document's own group, so Top() has an element even before
        // the first brace is read.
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
                // Bare line breaks in the file are layout of the RTF source, not text, and do not
                // count as fallback characters either.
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
            // Groups beyond the limit get no state of their own and share that of the deepest one.
            // They are counted so that their closing braces do not pop states belonging to outer
            // groups.
            ++overflowDepth_;
            return;
        }
        // The new group starts as a copy of the enclosing one; dropping the copy at the closing
        // brace undoes every format change made inside, including the skip mark.
        stack_.append(stack_.last());
    }

    void CloseGroup() {
        fallbackToSkip_ = 0;
        if (overflowDepth_ > 0) {
            --overflowDepth_;
            return;
        }
        // Two entries are the default state and the document's group. The latter is not popped,
        // because FinishParagraph still reads its paragraph state after the loop ends.
        if (stack_.size() > 2) {
            stack_.removeLast();
            return;
        }
        // The closing brace of the document: whatever follows is no part of it.
        finished_ = true;
    }

    // True while the fallback text after \uN is being passed over.
    bool ConsumeFallback() {
        // Each call counts as one fallback character, whether the caller has read a plain byte, a
        // \'hh or a whole control word.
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
            // Step past the symbol first: for \' the hex digits must be next at pos_.
            ++pos_;
            ReadSymbol(c);
            return;
        }
        QByteArray word;
        while (pos_ < data_.size() && IsLetter(data_[pos_])) {
            // Longer words are cut to 32 letters but read to their end, so the rest does not turn
            // into text. No known word is that long, so a cut word matches nothing.
            if (word.size() < 32)
                word.append(data_[pos_]);
            ++pos_;
        }
        bool negative = false;
        // The minus belongs to the word just when a digit follows; otherwise it stays in the input
        // as text.
        if (pos_ + 1 < data_.size() && data_[pos_] == '-' && IsDigit(data_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        bool hasParameter = false;
        long long value = 0;
        while (pos_ < data_.size() && IsDigit(data_[pos_])) {
            hasParameter = true;
            // Capping at each step keeps a long row of digits from overflowing, and the result
            // fits an int with either sign.
            value = std::min(value * 10 + (data_[pos_] - '0'), 1000000000LL);
            ++pos_;
        }
        // One blank delimits the word and is part of it; a second blank is text. "\li-720 x" gives
        // the word "li", the parameter -720 and the text "x".
        if (pos_ < data_.size() && data_[pos_] == ' ')
            ++pos_;
        const int parameter = static_cast<int>(negative ? -value : value);
        // The word has been read completely by now, so as a fallback character it disappears
        // together with its parameter and blank.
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
                    // For \'e4 this is 14 * 16 + 4 = 228, which Windows-1252 decodes as "ä". If
                    // either digit is invalid, pos_ stays put and the characters after the
                    // apostrophe are read as ordinary input.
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
        // Comes before the switch so that a symbol used as fallback has no effect, not even \* on
        // its group.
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
            // A backslash before a line break acts like \par. Of a CR LF pair the CR lands here
            // and the LF is dropped by the loop in Parse, so the paragraph ends once. EndParagraph
            // does not look at the skip mark itself, hence the test.
            if (!Top().skip)
                EndParagraph();
            break;
        default:
            break;
        }
    }

    void ControlWord(const QByteArray &w, bool hasParameter, int parameter) {
        // Must be handled before the skip test, since binary data usually sits inside skipped
        // pictures. The count is limited to the bytes left, and a negative one skips nothing.
        if (w == "bin") {
            // raw bytes of a picture or object, which may hold any brace or backslash
            pos_ += std::clamp<qsizetype>(parameter, 0, data_.size() - pos_);
            return;
        }
        // The references taken from here on point into stack_, so nothing in this method may open
        // or close a group while they are in use.
        GroupState &state = Top();
        if (IsSkippedDestination(w)) {
            state.skip = true;
            return;
        }
        if (w == "uc") {
            state.unicodeSkip = std::clamp(parameter, 0, 10);
            return;
        }
        // Past this point words change formatting or add content, which a skipped group must not
        // do.
        if (state.skip)
            return;
        // A toggle without a parameter switches on: \b and \b1 give bold, \b0 ends it.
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
            // A bare \fs means 24 half points, that is 12 points.
            chars.halfPoints = hasParameter ? std::clamp(parameter, 1, kMaxHalfPoints) : 24;
        } else if (w == "plain") {
            chars = CharState{};
        } else if (w == "pard") {
            // Clears the table mark and the tab stops too, so a table paragraph has to repeat
            // \intbl after each \pard.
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
            // The type words only note the kind of the next stop; the \tx that follows creates it.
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
            // Cells of a nested table have no structure of their own here; each ends a paragraph,
            // which goes into the surrounding cell when \intbl is in force.
            EndParagraph();
        } else if (w == "row") {
            EndRow();
        } else if (w == "trowd") {
            rowDefinition_.clear();
        } else if (w == "cellx" && hasParameter) {
            // \cellx gives the right edge of a cell, measured from the left margin and not from
            // the cell before it.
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
        // The type holds for one stop, so it is reset even when the stop itself is dropped for
        // exceeding 256.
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
        // Left in place, a paragraph separator would start a new block when the reader inserts the
        // run.
        text.replace(QChar::ParagraphSeparator, QChar::LineSeparator);
        if (text.isEmpty())
            return;
        // Equal neighbours are merged, so format words that cancel out, or a text read in many
        // small pieces, do not split a run.
        if (!runs_.isEmpty() && runs_.last().chars == Top().chars)
            runs_.last().text += text;
        else
            runs_.append(Run{text, Top().chars});
    }

    Paragraph TakeParagraph() {
        // The paragraph format is the one in force at the end of the paragraph, not at its first
        // character; runs carry their own character format.
        Paragraph paragraph{runs_, Top().para};
        runs_.clear();
        return paragraph;
    }

    void EndParagraph() {
        if (Top().para.inTable) {
            cell_.paragraphs.append(TakeParagraph());
            return;
        }
        // Rows collected before this paragraph must reach blocks_ first, or the table would follow
        // the text it precedes.
        FlushTable();
        blocks_.append(TakeParagraph());
    }

    void EndCell() {
        // Adds a paragraph even without text, so an empty cell still holds one and keeps its place
        // in the row.
        cell_.paragraphs.append(TakeParagraph());
        if (row_.cells.size() < kMaxCellsPerRow) {
            row_.cells.append(cell_);
        } else {
            // Past the 63rd cell the content joins the last one, so no text is lost.
            row_.cells.last().paragraphs += cell_.paragraphs;
        }
        cell_ = Cell{};
    }

    void EndRow() {
        // Text between the last \cell and \row gets a cell of its own.
        if (!runs_.isEmpty() || !cell_.paragraphs.isEmpty())
            EndCell();
        if (row_.cells.isEmpty())
            return;
        // The definition is copied and kept, so a following row without its own \trowd has the
        // same edges.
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
        // Closes a row that was never ended by \row. With no rows at all no block is made, so each
        // Table has at least one row, which InsertTable relies on.
        if (!cell_.paragraphs.isEmpty() || !row_.cells.isEmpty())
            EndRow();
        if (rows_.isEmpty())
            return;
        blocks_.append(Table{rows_});
        rows_.clear();
    }

    // A reference, not a copy: the bytes must outlive the parser.
    const QByteArray &data_;
    qsizetype pos_ = 0;
    bool finished_ = false;
    QList<GroupState> stack_;
    // Open groups beyond kMaxGroupDepth; while it is above 0, closing braces reduce it instead of
    // popping stack_.
    int overflowDepth_ = 0;
    int fallbackToSkip_ = 0;
    QList<Run> runs_;
    Cell cell_;
    Row row_;
    QList<int> rowDefinition_;
    QList<Row> rows_;
    QList<Block> blocks_;
};

} // namespace

QList<Block> ParseBlocks(const QByteArray &rtf, qsizetype start) {
    Parser parser(rtf);
    return parser.Parse(start);
}

} // namespace wfw::rtf
