// Real modal dialogs of the desktop.
#pragma once

#include "platform/Dialogs.h"

class QCoreApplication;
class QWidget;

namespace wfw {

// Qt's own dialogs and buttons in German ("Ja", "Nein", "Abbrechen"), whatever the system
// language; false when the translation is not installed.
bool InstallGermanTranslation(QCoreApplication &app);

// Text for a message box: each CR LF and each lone CR becomes a line break.
QString MessageBoxText(const QString &text);

class QtDialogs : public Dialogs {
  public:
    void ShowMessage(const QString &text, MessageKind kind = MessageKind::Info) override;
    bool Confirm(const QString &text) override;
    QString OpenFileName(const QString &title, const QString &folder,
                         const QString &filter) override;
    bool PrintSetup(QPrinter &printer) override;
};

} // namespace wfw
