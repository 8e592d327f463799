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
    QByteArray bytes = TerminalText(text).toLocal8Bit();
    if (!bytes.endsWith('\n'))
        bytes += '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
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
