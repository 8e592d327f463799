// SPDX-License-Identifier: GPL-3.0-or-later
// The click on "anlegen": builds the chosen printable list into the program folder and
// says what the window shows and where the list is published in "Daten".
#pragma once

#include "lists/ListFormat.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace wfw {

// The items of "Art der Liste"; NoList while nothing is chosen.
enum class ListKind : int { NoList = -1, BirthdayList = 0, PhoneList = 1 };

// What the window's controls say at the click.
struct PrintableListRequest {
    ListKind kind = ListKind::NoList;    // "Art der Liste"
    ListFormat format = ListFormat::Txt; // "Format"
    bool twoColumns = false;             // "Spalten": "zweispaltig" (birthday list only)
    bool withEmail = false;              // "E-Mail-Adressen berücksichtigen" (phone list only)
    bool useOutlook = true;              // "Outlook einbeziehen" (birthday list only)
    bool useBirthdayFile = true;         // "Geburtstagsliste verwenden" (birthday list only)
    QString programDir;                  // with trailing separator; the list is written there
    QString homeDir;                     // the user's home, for "~" in the message
    QDate today;                         // for the titles and for Outlook
    QStringList dataItems;               // the items of "Daten" as they are now
};

// What the window does after the click: show the message, and when a list was written
// select its item in "Daten" (appending the caption first when asked to) and remember the
// item's index as birthdayListItem or phoneListItem.
struct PrintableListResult {
    QString message;
    bool error = false;          // the message reports an error
    QString fileName;            // the bare name of the list written; empty when none was
    QString dataCaption;         // "Geburtstagsliste" or "Telefonliste" when a list was written
    int dataItem = -1;           // index of that caption in "Daten"
    bool appendDataItem = false; // the caption is not yet an item: append it as dataItem
    ListKind kind = ListKind::NoList;
};

// Messages of the click.
using list_texts::kNoDataFound;
using list_texts::kNoListChosen;
using list_texts::kOutlookMissing;
// "Ergebnis als "Geburtstagsliste.txt" gespeichert!" and its kin, with the line naming the
// folder (kFolderLine) under it; folder as FolderForMessage shows it.
QString BirthdayListSavedMessage(const QString &fileName, const QString &folder);
// "Ergebnis in "Telefonliste.txt" gespeichert!" and the folder; for RTF with the note on the
// viewers.
QString PhoneListSavedMessage(const QString &fileName, const QString &folder, ListFormat format);

// The index of caption among the items, or the count of items when it has to be appended.
int DataItemIndex(const QStringList &items, const QString &caption);

// The birthday record lines of the chosen sources: Outlook's (after the probe) when
// useOutlook is set, then those of the birthday list file when it exists and
// useBirthdayFile is set.
QStringList GatherBirthdayEntries(const PrintableListRequest &request,
                                  const std::function<bool()> &outlookAvailable);

// Builds the chosen list and replaces its file atomically. Every error (Outlook, a file,
// an entry without month) ends the build with its German message in the result; no list
// file is then written and "Daten" stays as it is.
PrintableListResult CreatePrintableList(const PrintableListRequest &request,
                                        const std::function<bool()> &outlookAvailable);

} // namespace wfw
