// SPDX-License-Identifier: GPL-3.0-or-later
// Every message the windows show in one place: notes, questions and errors of the main
// window and the gender window, and the captions that change while the window is open.
#pragma once

#include "lists/ListTexts.h"

#include <QString>

namespace wfw::window_messages {

// The autostart button's captions, and what creating an entry or the launcher says.
inline const QString kAutostartCreateCaption =
    QStringLiteral("Verknüpfung in Autostartgruppe anlegen");
inline const QString kAutostartChangeCaption =
    QStringLiteral("Verknüpfung in Autostartgruppe ändern");
inline const QString kLinkCreatedText = QStringLiteral("Verknüpfung erstellt");
inline const QString kLinkFailedText = QStringLiteral("Verknüpfung fehlgeschlagen");
// What follows them: where the launcher went or why not (%1 the file or folder), and what a
// login run of a new entry would miss (%1 the file).
inline const QString kLauncherPlacedLine = QStringLiteral("Das Desktop-Icon liegt in %1");
inline const QString kNoDesktopFolderLine = QStringLiteral("Es gibt keinen Desktop-Ordner %1");
inline const QString kListFileMissingWarning =
    QStringLiteral("Die Datei %1 gibt es noch nicht. Bis sie angelegt ist, meldet die "
                   "Erinnerung bei jeder Anmeldung einen Fehler.");
inline const QString kIcsFileMissingWarning =
    QStringLiteral("Die ICS-Datei %1 gibt es nicht. Die Verknüpfung verwendet keine ICS-Datei.");
inline const QString kAutostartDeletedNote =
    QStringLiteral("Die Verknüpfung in der Autostartgruppe wurde gelöscht.");
inline const QString kDailyTimerDeletedLine =
    QStringLiteral("Die tägliche Erinnerung ist abgeschaltet.");
// The lines above an existing entry's parameters.
inline const QString kExistingLinkLine =
    QStringLiteral("Es gibt bereits einen Link in der Autostartgruppe");
inline const QString kExistingLinkOptionsLine = QStringLiteral("mit den Optionen");

// The test run.
inline const QString kNoSourceNote =
    QStringLiteral("Es ist keine Datenquelle angekreuzt.\r\nBitte wählen Sie Outlook, die "
                   "Geburtstagsliste, die Terminliste oder eine ICS-Datei.");
inline const QString kNothingDueNote =
    QStringLiteral("Keine Ereignisse zwischen Vorgestern und Überübermorgen!");
using list_texts::kOutlookMissing; // also the lists' sentence

// The data view: questions before leaving edits, notes on list files (%1 the file).
inline const QString kSaveBirthdayListQuestion =
    QStringLiteral("Möchten Sie die Geburtstagsliste speichern?");
inline const QString kSavePhoneListQuestion =
    QStringLiteral("Möchten Sie die Telefonliste speichern?");
inline const QString kSaveChangesQuestion =
    QStringLiteral("Möchten Sie die Änderungen an %1 speichern?");
inline const QString kFileMissingLine = QStringLiteral("Die Datei %1 existiert nicht!");
inline const QString kCreateFileQuestion = QStringLiteral("Soll sie angelegt werden?");
inline const QString kFileExistsLine = QStringLiteral("Die Datei %1 existiert bereits!");
inline const QString kFileCreatedLine = QStringLiteral("Die Datei %1 wurde neu angelegt.");
inline const QString kEditFileQuestion = QStringLiteral("Editieren Sie sie gegebenenfalls?");
inline const QString kListMissingNote = QStringLiteral("\"%1\" existiert noch nicht");
using list_texts::kFolderLine; // under the lines that name a list file

// The gender window.
inline const QString kContactGoneText = QStringLiteral("nicht mehr vorhanden");
inline const QString kContactsGoneNote =
    QStringLiteral("Diese Kontakte sind nicht mehr im Adressbuch:\r\n");

} // namespace wfw::window_messages
