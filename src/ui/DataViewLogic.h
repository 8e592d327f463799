// SPDX-License-Identifier: GPL-3.0-or-later
// The decisions of the "Daten" view that need no widgets: texts, file names, save target.
#pragma once

#include "lists/ListFormat.h"
#include "ui/WindowMessages.h"

#include <QString>

namespace wfw {

// Items of the "Daten" group. The printable lists, once built, are added behind the list
// files as the items FirstListItem and SecondListItem, in the order they were built.
enum DataItem : int {
    HelpItem = 0,
    BirthdayFileItem = 1,
    AppointmentFileItem = 2,
    FirstListItem = 3,
    SecondListItem = 4,
};

// Whether the item is one of the printable lists.
inline bool IsListItem(int item) {
    return item == FirstListItem || item == SecondListItem;
}

inline const QString kHelpPdfName = QStringLiteral("Wiegenfestwacht.pdf");

// The list file of item 1 or 2; empty for other items.
QString ListFileOfItem(int item);

// The question before leaving an item with unsaved edits; empty when there is none.
QString SaveQuestion(int oldItem, const QString &oldItemCaption);
// The question at closing: only for the two list files.
QString CloseQuestion(int oldItem);

// "Die Datei <name> existiert nicht!" CR LF "Ordner: <folder>" CR LF "Soll sie angelegt
// werden?"; folder as FolderForMessage shows the data folder.
QString CreateQuestion(const QString &fileName, const QString &folder);
// The notes of the template buttons, with the folder's line under the file's.
QString AlreadyExistsNote(const QString &fileName, const QString &folder);
QString CreatedNote(const QString &fileName, const QString &folder);

// The printable list a list item stands for, in the chosen format
// (0 txt, 1 rtf, 2 tex).
struct PrintableList {
    QString fileName; // bare name, e.g. "Geburtstagsliste.rtf"
    bool rtf = false; // the editor's mode for it
};
PrintableList PrintableListFile(int item, int gebListIndex, int formatIndex);
// "\"<name>\" existiert noch nicht"
QString MissingListNote(const QString &fileName);

// What the editor's text came from: the item it was loaded for, the file and the mode.
// item -1: not from a file of the view (help, template, cleared).
struct EditorSource {
    int item = -1;
    QString fileName;
    bool rtf = false;
};

// The file the save operation writes for an item, or empty when nothing may be written:
// a list file only when the editor holds that file, a printable list only back into the
// file it was loaded from (shownListFile), in the mode it was loaded in.
QString SaveTargetFile(int item, const EditorSource &source, const QString &loadedFile,
                       bool editorRtf);

// The left panel's width for the window's outer width: two thirds, or less so that the
// pages keep 390 pixels; never so much that the right panel gets below its 228 pixels.
int LeftPanelWidth(int outerWidth, int clientWidth);
// What the pages get of the outer width when two thirds would leave them too little.
inline constexpr int kPagesOuterWidth = 395;

// The run option's round-birthday interval for the test: the counter when ticked, else 0.
inline int TestRoundBirthdayInterval(bool ticked, int counter) {
    return ticked ? counter : 0;
}

// The filter of the ICS file dialog: it reads "Kalenderdateien (*.ics)" and takes ".ics" in
// any case of the letters (the dialog shows a filter's name without its last patterns).
QString IcsFileFilter();

// The margins of everything the window prints, in millimetres.
inline constexpr double kPrintMarginMm = 15.0;

// What "Test" says when no source is ticked.
using window_messages::kNoSourceNote;

} // namespace wfw
