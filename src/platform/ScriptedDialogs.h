// SPDX-License-Identifier: GPL-3.0-or-later
// Dialogs for tests: record every message and answer from a script.
#pragma once

#include "platform/Dialogs.h"

#include <QStringList>
#include <deque>
#include <functional>

namespace wfw {

class ScriptedDialogs : public Dialogs {
  public:
    struct Shown {
        QString text;
        MessageKind kind;
    };

    void ShowMessage(const QString &text, MessageKind kind = MessageKind::Info) override;
    bool Confirm(const QString &text) override;
    Answer Ask(const QString &text) override;
    QString OpenFileName(const QString &title, const QString &folder,
                         const QString &filter) override;
    bool PrintSetup(QPrinter &printer) override;

    std::deque<Answer> answers;      // answers to questions, in order; missing means No
    std::deque<QString> fileAnswers; // file names for file dialogs; missing means cancel
    std::vector<Shown> messages;     // every message shown
    QStringList questions;           // every question asked
    QStringList fileDialogFolders;   // the start folder of every file dialog
    QStringList fileDialogFilters;   // the filter of every file dialog
    // Answers to print dialogs, in order: each sets up the printer (for example to print
    // into a PDF file) and says whether the dialog was confirmed; missing means cancel.
    std::deque<std::function<bool(QPrinter &)>> printAnswers;
    int printDialogs = 0; // how many print dialogs were shown

    // The texts of the messages shown, in order.
    QStringList MessageTexts() const;
};

} // namespace wfw
