// Dialogs for a session without a graphical display: messages go to the terminal.
#include "platform/TerminalDialogs.h"

namespace wfw {

QString TerminalText(const QString &text) {
    QString result = text;
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Control characters of outside text (a calendar's summary, a card's name) never reach
    // the terminal: ESC could switch its screen, BEL ring, NUL cut the text. They show as
    // their pictures (C0, DEL) or as the replacement character (C1).
    for (QChar &c : result) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\t')
            continue;
        if (u < 0x20)
            c = QChar(char16_t(0x2400 + u));
        else if (u == 0x7F)
            c = QChar(char16_t(0x2421));
        else if (u >= 0x80 && u <= 0x9F)
            c = QChar(char16_t(0xFFFD));
    }
    return result;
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
