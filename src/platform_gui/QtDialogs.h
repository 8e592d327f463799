// Real modal dialogs of the desktop.
#pragma once

#include "platform/Dialogs.h"

class QCoreApplication;
class QIcon;
class QWidget;

namespace wfw {

// Qt's own dialogs and buttons in German ("Ja", "Nein", "Abbrechen"), whatever the system
// language; false when the translation is not installed.
bool InstallGermanTranslation(QCoreApplication &app);

// The program's icon, on its windows.
QIcon ProgramIcon();

// Text for a message box: each CR LF and each lone CR becomes a line break.
QString MessageBoxText(const QString &text);

// The property that marks the program's message boxes and dialogs: windows that come and go
// without the main window counting as activated again when they close.
inline constexpr char kPassingDialogProperty[] = "wfwPassingDialog";

class QtDialogs : public Dialogs {
  public:
    // A message box as wide as its longest line (up to the screen's width), scrolling when
    // its text is taller than the screen.
    void ShowMessage(const QString &text, MessageKind kind = MessageKind::Info) override;
    bool Confirm(const QString &text) override;
    Answer Ask(const QString &text) override;
    QString OpenFileName(const QString &title, const QString &folder,
                         const QString &filter) override;
    bool PrintSetup(QPrinter &printer) override;
};

} // namespace wfw
