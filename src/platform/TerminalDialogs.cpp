// SPDX-License-Identifier: GPL-3.0-or-later
// Dialogs for a session without a graphical display: messages go to the terminal.
#include "platform/TerminalDialogs.h"

#include "common/TextHelpers.h"

#include <utility>

namespace wfw {

QString TerminalText(const QString &text) {
    QString result = text;
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return ShowControlsAsSigns(std::move(result));
}

namespace {

// A reminder of many thousand lines goes to the terminal a piece of whole lines at a time,
// not copied whole once more.
constexpr qsizetype kPiece = 64 * 1024;

// Writes the text for the terminal; whether it ended with a line break.
bool WriteText(FILE *stream, QStringView text) {
    const QByteArray bytes = TerminalText(text.toString()).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    return bytes.endsWith('\n');
}

// Whether text may be cut after its end: not inside a line break or a character of two
// code units.
bool MayCutAfter(QStringView text) {
    return text.isEmpty() || (text.back() != QLatin1Char('\r') && !text.back().isHighSurrogate());
}

} // namespace

void TerminalDialogs::ShowMessage(const QString &text, MessageKind kind) {
    FILE *stream = kind == MessageKind::Error ? err_ : out_;
    bool endsWithLineBreak = false;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = text.size();
        if (end - at > kPiece) {
            const qsizetype lineEnd = text.lastIndexOf(QLatin1Char('\n'), at + kPiece - 1);
            end = lineEnd >= at ? lineEnd + 1 : at + kPiece;
            // A line longer than a piece is cut between two characters.
            while (end < text.size() && !MayCutAfter(QStringView(text).first(end)))
                ++end;
        }
        endsWithLineBreak = WriteText(stream, QStringView(text).sliced(at, end - at));
        at = end;
    }
    if (!endsWithLineBreak)
        std::fputc('\n', stream);
    std::fflush(stream);
}

void TerminalDialogs::ShowReminderPieces(const TextPieces &pieces, const QString &note) {
    QString batch;
    bool written = false;
    bool endsWithLineBreak = false;
    pieces.ForEach([&](const QString &piece) {
        batch += piece;
        if (batch.size() >= kPiece && MayCutAfter(batch)) {
            endsWithLineBreak = WriteText(out_, batch);
            written = true;
            batch.clear();
        }
    });
    if (!batch.isEmpty()) {
        endsWithLineBreak = WriteText(out_, batch);
        written = true;
    }
    if (written && !endsWithLineBreak)
        std::fputc('\n', out_);
    std::fflush(out_);
    if (!note.isEmpty())
        ShowMessage(note, MessageKind::Error);
}

void TerminalDialogs::ShowReminder(const QString &text, const QString &note) {
    if (!text.isEmpty())
        ShowMessage(text);
    if (!note.isEmpty())
        ShowMessage(note, MessageKind::Error);
}

bool TerminalDialogs::Confirm(const QString &text) {
    ShowMessage(text, MessageKind::Error);
    return false;
}

} // namespace wfw
