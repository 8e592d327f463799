// SPDX-License-Identifier: GPL-3.0-or-later
// Dialogs for tests: record every message and answer from a script.
#include "platform/ScriptedDialogs.h"

namespace wfw {

// Plays the user's part: calls are recorded in public members and answered from queues filled
// beforehand, front entry first. An empty queue does not block but gives No or cancel. Confirm
// goes through Ask, so both take from the same queue.
void ScriptedDialogs::ShowMessage(const QString &text, MessageKind kind) {
    messages.push_back({text, kind});
}

bool ScriptedDialogs::Confirm(const QString &text) {
    return Ask(text) == Answer::Yes;
}

Answer ScriptedDialogs::Ask(const QString &text) {
    // Recorded before the queue is checked, so a question without a prepared answer still shows
    // up.
    questions.append(text);
    if (answers.empty())
        return Answer::No;
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

QString ScriptedDialogs::OpenFileName(const QString &, const QString &folder,
                                      const QString &filter) {
    fileDialogFolders.append(folder);
    fileDialogFilters.append(filter);
    if (fileAnswers.empty())
        return {};
    QString answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

bool ScriptedDialogs::PrintSetup(QPrinter &printer) {
    ++printDialogs;
    if (printAnswers.empty())
        return false;
    // Moved out first, because pop_front destroys the entry while the function is still to be
    // called.
    const auto answer = std::move(printAnswers.front());
    printAnswers.pop_front();
    return answer(printer);
}

QStringList ScriptedDialogs::MessageTexts() const {
    QStringList texts;
    for (const Shown &shown : messages)
        texts << shown.text;
    return texts;
}

} // namespace wfw
