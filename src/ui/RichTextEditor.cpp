// SPDX-License-Identifier: GPL-3.0-or-later
// The shared editor: plain-text or RTF mode, keeps a loaded file's encoding, one change
// event per load, clear or edit.
#include "ui/RichTextEditor.h"

#include "common/TextFile.h"
#include "ui/rtf/RtfReader.h"
#include "ui/rtf/RtfWriter.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>

namespace wfw {

namespace {
// A file's text as the editor shows it: its final line break stays, so that the end of the
// text is a fresh line and what is typed there becomes a line of its own.
QString EditorText(const TextFileContent &content) {
    QString text = content.Lines().join(QLatin1Char('\n'));
    if (content.endsWithLineBreak)
        text += u'\n';
    return text;
}
} // namespace

RichTextEditor::RichTextEditor(QWidget *parent) : QTextEdit(parent), documentFont_(font()) {
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!loading_)
            emit Change();
    });
}

void RichTextEditor::SetPlainText(bool plain) {
    plainText_ = plain;
    setAcceptRichText(!plain);
    // The columns of a text list and of the list files line up only in a fixed-width font;
    // a formatted list keeps the desktop's font for what it does not set itself.
    setFont(plain ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : documentFont_);
}

void RichTextEditor::Replace(const std::function<void()> &fill) {
    loading_ = true;
    try {
        fill();
    } catch (...) {
        loading_ = false;
        throw;
    }
    loading_ = false;
    // What the program put there is no edit; only the user's changes modify the document,
    // and undo takes back no more than those.
    document()->clearUndoRedoStacks();
    document()->setModified(false);
    emit Change();
}

void RichTextEditor::LoadFromFile(const QString &path) {
    // A purge of the file that a crash cut short is finished or undone before it is shown.
    RepairCutRewrite(path);
    const TextFileContent content = ReadTextFile(path);
    if (plainText_) {
        Replace([&] {
            setPlainText(EditorText(content));
            encoding_ = content.encoding;
            byteOrderMark_ = content.hasByteOrderMark;
        });
        return;
    }
    Replace([&] {
        // Not RTF after all: show the bytes as text rather than nothing.
        if (!ReadRtf(content.rawBytes, *document()))
            setPlainText(EditorText(content));
    });
}

void RichTextEditor::LoadLines(const QStringList &lines) {
    Replace([&] {
        // Every line ends with its line break, as in the file a save writes.
        setPlainText(lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + u'\n');
        encoding_ = TextEncoding::Utf8;
        byteOrderMark_ = false;
    });
}

void RichTextEditor::Clear() {
    Replace([&] { clear(); });
}

QStringList RichTextEditor::Lines() const {
    QStringList lines;
    const QTextDocument *doc = document();
    if (doc->isEmpty())
        return lines;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        lines += block.text().split(QChar::LineSeparator);
    // An empty last line is the text's final line break, not a line of its own.
    if (lines.size() > 1 && doc->lastBlock().text().isEmpty())
        lines.removeLast();
    return lines;
}

void RichTextEditor::SaveToFile(const QString &path) const {
    // The purge of the appointment file waits while the editor replaces it, and the other
    // way round.
    const FileLock lock(path);
    if (plainText_)
        WriteFileAtomic(path, EncodeLines(Lines(), encoding_, byteOrderMark_));
    else
        WriteFileAtomic(path, WriteRtf(*document()));
}

void RichTextEditor::PrintLines(QPrinter &printer) const {
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    // The editor's font at the printer's resolution.
    QFont printFont = font();
    if (printFont.pixelSize() > 0)
        printFont.setPointSizeF(printFont.pixelSize() * 72.0 / 96.0);
    painter.setFont(QFont(printFont, painter.device()));
    const QFontMetrics metrics(painter.font(), painter.device());
    const int lineHeight = metrics.lineSpacing();
    const QRect page = painter.viewport();
    int y = 0;
    for (const QString &line : Lines()) {
        if (y + lineHeight > page.height()) {
            printer.newPage();
            y = 0;
        }
        painter.drawText(0, y + metrics.ascent(), line);
        y += lineHeight;
    }
    painter.end();
}

void RichTextEditor::PrintDocument(QPrinter &printer, const QString &title) const {
    printer.setDocName(title);
    document()->print(&printer);
}

} // namespace wfw
