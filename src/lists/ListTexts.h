// SPDX-License-Identifier: GPL-3.0-or-later
// Every German text of the printable lists in one place: the month labels, the phone list's
// field labels, the messages of "anlegen" and the errors of a list that cannot be built.
#pragma once

#include <QString>
#include <array>

namespace wfw::list_texts {

// The list names: the captions of "Art der Liste" and of their items in "Daten", and the
// files' names.
inline const QString kBirthdayListName = QStringLiteral("Geburtstagsliste");
inline const QString kPhoneListName = QStringLiteral("Telefonliste");

// The birthday list's month labels, 1 to 12.
inline const std::array<QString, 13> kMonthLabels = {QString(),
                                                     QStringLiteral("Jan"),
                                                     QStringLiteral("Feb"),
                                                     QStringLiteral("Mär"),
                                                     QStringLiteral("Apr"),
                                                     QStringLiteral("Mai"),
                                                     QStringLiteral("Jun"),
                                                     QStringLiteral("Jul"),
                                                     QStringLiteral("Aug"),
                                                     QStringLiteral("Sep"),
                                                     QStringLiteral("Okt"),
                                                     QStringLiteral("Nov"),
                                                     QStringLiteral("Dez")};

// The phone list's fields in its text form, each label as wide as the others.
inline const QString kHomePhoneLabel = QStringLiteral("privat : ");
inline const QString kBusinessPhoneLabel = QStringLiteral("dienstl: ");
inline const QString kMobilePhoneLabel = QStringLiteral("Handy  : ");
inline const QString kEmailLabel = QStringLiteral("E-Mail : ");

// The messages of "anlegen"; %1 the file's name.
inline const QString kNoListChosen = QStringLiteral("Keine Liste gewählt!");
inline const QString kNoDataFound = QStringLiteral("Keine Daten gefunden!");
inline const QString kOutlookMissing =
    QStringLiteral("Outlook ist nicht oder nicht korrekt installiert!");
inline const QString kBirthdayListSaved = QStringLiteral("Ergebnis als \"%1\" gespeichert!");
inline const QString kPhoneListSaved = QStringLiteral("Ergebnis in \"%1\" gespeichert!");
// The line under a message on a file of the data folder, which the installed program keeps
// hidden; %1 the folder (FolderForMessage).
inline const QString kFolderLine = QStringLiteral("Ordner: %1");
// After an RTF phone list. The line break before the last line is LF CR, as the message has
// always had it.
inline const QString kRtfPhoneListNote =
    QStringLiteral("\r\n\r\nBeachten Sie:\r\n\r\n"
                   "Die Formatierung mit mehrzeiligen Spalten\n\r"
                   "wird nur in einem Textverarbeitungsprogramm wie LibreOffice "
                   "Writer korrekt angezeigt.");
// After a LaTeX list that shows characters LaTeX cannot set; %1 their stand-in.
inline const QString kTexReplacedNote =
    QStringLiteral("\r\n\r\nZeichen, die LaTeX nicht setzen kann, stehen in der Liste "
                   "als \u201E%1\u201C.");

// A birthday entry without a month; %1 the entry.
inline const QString kEntryWithoutMonth =
    QStringLiteral("Der Eintrag \"%1\" hat an der 4. und 5. Stelle keinen Monat.");

} // namespace wfw::list_texts
