// SPDX-License-Identifier: GPL-3.0-or-later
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

// The name of the program's desktop entry, without ".desktop".
inline constexpr char kDesktopEntryName[] = "de.wiegenfestwacht.Wiegenfestwacht";

// Tells the desktop which entry the windows belong to, so that docks show the program's icon
// and group its windows with its menu entry: the app id on Wayland, the instance part of the
// window class on X11 (its class part is the application name, the entry's StartupWMClass).
// Call before the application object exists.
void TellDesktopTheEntry();

// Brings a window to the front as the user left it: a minimised window comes back maximised
// where it was maximised before.
void BringToFront(QWidget &window);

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
