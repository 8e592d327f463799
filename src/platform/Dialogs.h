// SPDX-License-Identifier: GPL-3.0-or-later
// Every modal interaction of the program goes through this interface.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QPrinter;

namespace wfw {

// The answer to a question; Cancel when the user dismissed it (Escape, the close button).
enum class Answer { Yes, No, Cancel };

enum class MessageKind {
    Info,  // a reminder or a notice
    Error, // an error report (goes to standard error in a terminal)
};

// A long text given as the pieces that follow one another, handed out one at a time: a long
// reminder's lines stay in the lists they came from, and neither one string nor a list of
// its pieces ever holds it whole.
class TextPieces {
  public:
    virtual ~TextPieces() = default;
    virtual bool IsEmpty() const = 0;
    virtual void ForEach(const std::function<void(const QString &)> &take) const = 0;
    QString Joined() const {
        QString text;
        ForEach([&text](const QString &piece) { text += piece; });
        return text;
    }
};

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // A modal message box with one OK button, captioned with the application title.
    virtual void ShowMessage(const QString &text, MessageKind kind = MessageKind::Info) = 0;
    // The reminder with a note under it (what could not be read); either may be empty. In
    // a terminal the note goes to standard error.
    virtual void ShowReminder(const QString &text, const QString &note) {
        if (note.isEmpty())
            ShowMessage(text);
        else if (text.isEmpty())
            ShowMessage(note, MessageKind::Error);
        else
            ShowMessage(text + QStringLiteral("\r\n\r\n") + note);
    }
    // The same for a reminder given as its pieces.
    virtual void ShowReminderPieces(const TextPieces &pieces, const QString &note) {
        ShowReminder(pieces.Joined(), note);
    }
    // A Yes/No question; true for Yes (a dismissed question counts as No).
    virtual bool Confirm(const QString &text) = 0;
    // A Yes/No question that the user may also dismiss: a question whose No loses data.
    virtual Answer Ask(const QString &text) { return Confirm(text) ? Answer::Yes : Answer::No; }
    // A file-open dialog; empty when cancelled.
    virtual QString OpenFileName(const QString &title, const QString &folder,
                                 const QString &filter) = 0;
    // The print dialog: lets the user choose and set up the printer; false when
    // cancelled. Without a desktop there is no printer to choose.
    virtual bool PrintSetup(QPrinter &printer) {
        (void)printer;
        return false;
    }
};

inline const QString kApplicationTitle = QStringLiteral("Wiegenfestwacht");

} // namespace wfw
