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

void TerminalDialogs::ShowMessage(const QString &text, MessageKind kind) {
    FILE *stream = kind == MessageKind::Error ? err_ : out_;
    // Written a piece of whole lines at a time: a reminder of many thousand lines is not
    // copied whole once more for the terminal.
    constexpr qsizetype kPiece = 64 * 1024;
    bool endsWithLineBreak = false;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = text.size();
        if (end - at > kPiece) {
            const qsizetype lineEnd = text.lastIndexOf(QLatin1Char('\n'), at + kPiece - 1);
            end = lineEnd >= at ? lineEnd + 1 : at + kPiece;
            // A line longer than a piece is cut between two characters, never inside a line
            // break or a character of two code units.
            while (end < text.size() &&
                   (text[end - 1] == QLatin1Char('\r') || text[end - 1].isHighSurrogate()))
                ++end;
        }
        const QByteArray bytes = TerminalText(text.sliced(at, end - at)).toLocal8Bit();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
        endsWithLineBreak = bytes.endsWith('\n');
        at = end;
    }
    if (!endsWithLineBreak)
        std::fputc('\n', stream);
    std::fflush(stream);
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
