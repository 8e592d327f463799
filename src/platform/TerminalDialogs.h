// SPDX-License-Identifier: GPL-3.0-or-later
// Dialogs for a session without a graphical display: messages go to the terminal.
#pragma once

#include "platform/Dialogs.h"

#include <cstdio>

namespace wfw {

// Every CR LF and every lone CR becomes a newline, for a terminal; every other control
// character but the tab, bidirectional controls included, becomes a visible sign.
QString TerminalText(const QString &text);

class TerminalDialogs : public Dialogs {
  public:
    explicit TerminalDialogs(FILE *out = stdout, FILE *err = stderr) : out_(out), err_(err) {}
    void ShowMessage(const QString &text, MessageKind kind = MessageKind::Info) override;
    void ShowReminder(const QString &text, const QString &note) override;
    void ShowReminderPieces(const TextPieces &pieces, const QString &note) override;
    bool Confirm(const QString &text) override; // nobody can answer: No
    QString OpenFileName(const QString &, const QString &, const QString &) override { return {}; }

  private:
    FILE *out_;
    FILE *err_;
};

} // namespace wfw
