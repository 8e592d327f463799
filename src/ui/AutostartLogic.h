// SPDX-License-Identifier: GPL-3.0-or-later
// The autostart entry and the desktop launcher: the parameters from the option boxes, the
// option boxes from an entry's parameters, and writing, finding and deleting the entries.
#pragma once

#include "ui/WindowMessages.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace wfw {

using window_messages::kAutostartChangeCaption;
using window_messages::kAutostartCreateCaption;
using window_messages::kAutostartDeletedNote;
using window_messages::kDailyTimerDeletedLine;
using window_messages::kIcsFileMissingWarning;
using window_messages::kLauncherPlacedLine;
using window_messages::kLinkCreatedText;
using window_messages::kLinkFailedText;
using window_messages::kListFileMissingWarning;
using window_messages::kNoDesktopFolderLine;

using FileExists = std::function<bool(const QString &)>;

// The option boxes that the autostart entry carries.
struct AutostartOptions {
    bool useOutlook = false;         // useOutlookBox
    bool useBirthdayFile = false;    // useBirthdayFileBox
    bool useAppointmentFile = false; // useAppointmentFileBox
    bool soundOff = false;           // soundOffBox
    bool roundBirthdays = false;     // roundBirthdaysBox
    int roundBirthdayCounter = 0;    // roundBirthdaysCounter, 0 to 9
    bool useIcs = false;             // useIcsFileBox
    bool icsNotForBirthdays = false; // icsNotForBirthdaysBox
    QString icsFileName;             // the text of icsFileEdit
};

// The program's parameters for the options, one word each as the reminder reads them:
// "/o", "/g", "/t", "/n", "/r0" or "/r" and the counter, and "/i-:" or "/i+:" with the
// ICS file name as it is written (its case kept) when that file exists.
QStringList AutostartParameters(const AutostartOptions &options, const FileExists &fileExists);

// The files a login run of an entry with these options needs and does not find: the ticked
// list files in the folder of the lists (the run then reports an error) and a ticked ICS
// file (which the entry then leaves out).
struct MissingSourceFiles {
    QStringList listFiles;
    QString icsFile; // empty when it is there or not ticked
};
MissingSourceFiles FindMissingSourceFiles(const AutostartOptions &options,
                                          const QString &listFolder, const FileExists &fileExists);

// The parameter text as the window shows it: each parameter after a blank, the ICS file
// name in double quotes (" /o /g /t /r3 /i-:"/home/anna/Kalender.ics"").
QString ParameterText(const QStringList &parameters);

// What the window's controls become when an entry's parameters are read back. A box is
// ticked when its option is there and unticked when it is not; the round-birthday
// controls and "nicht für Geburtstage" stay as they are without their option.
struct AutostartReadBack {
    bool useOutlook = false;                 // useOutlookBox
    bool useBirthdayFile = false;            // useBirthdayFileBox
    bool useAppointmentFile = false;         // useAppointmentFileBox
    bool soundOff = false;                   // soundOffBox
    std::optional<bool> roundBirthdays;      // roundBirthdaysBox
    std::optional<int> roundBirthdayCounter; // roundBirthdaysCounter
    std::optional<bool> icsNotForBirthdays;  // icsNotForBirthdaysBox
    // useIcsFileBox is unticked first (its handler empties icsFileEdit and IcsFileName); where the
    // named ICS file exists, icsFileEdit shows this name, IcsFileName takes it, useIcsFileBox is
    // ticked and icsNotForBirthdaysBox shown.
    std::optional<QString> icsFileName;
    QStringList labelLines; // autostartSettingsLabel, one line each
};

// Reads parameters back as the reminder reads them: each word by the letter after its
// "/" in either case, the first "/r" and the first "/i" counting, the ICS file name
// after the first ":" exactly as written.
AutostartReadBack ReadAutostartParameters(const QStringList &parameters,
                                          const FileExists &fileExists);

// The autostart entry: Wiegenfestwacht.desktop in the autostart folder.
QString AutostartEntryFile();
// The desktop launcher: Wiegenfestwacht.desktop in the desktop folder of user-dirs.dirs,
// ~/Desktop where that names none.
QString DesktopLauncherFile();

// The autostart entry read back; none when there is no entry or the session's settings
// switched it off. An entry that cannot be read gives the read-back of no parameters.
std::optional<AutostartReadBack> FindAutostartEntry(const FileExists &fileExists);

// Writes the autostart entry (switched on) that starts the program with the parameters in
// its folder, making the autostart folder where it is missing. False when it could not be
// written; an entry that was there then stays as it was.
bool CreateAutostartEntry(const QString &programFile, const QString &programDir,
                          const QStringList &parameters);
// Deletes the autostart entry where there is one.
void DeleteAutostartEntry();
// Where the desktop launcher went, or why it could not be made.
struct LauncherResult {
    bool created = false;
    QString file;    // the launcher's file
    QString problem; // in German, when it was not created
};
// Writes the desktop launcher, without parameters, executable and marked trusted. A desktop
// folder that the user's folder settings name is made where it is missing; without such a
// setting there is a desktop only where ~/Desktop exists.
LauncherResult CreateDesktopLauncher(const QString &programFile, const QString &programDir);

} // namespace wfw
