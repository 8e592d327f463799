// SPDX-License-Identifier: GPL-3.0-or-later
// The check of the list files: each line that looks like an entry but never reminds, or reminds
// garbled.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace wfw {

enum class ListKind { Birthdays, Appointments };

// Why a line is named. The first ones never remind; the others remind, but not as meant.
enum class FindingReason {
    ImpossibleDate,     // 31.04., 30.02., 00.05.
    UnreadableDate,     // begins with a digit, but not with DD.MM.
    DateNotAtStart,     // a date further on in the line, none at its start
    GluedToComment,     // a comment with an entry glued to its end
    BirthdayUnreadable, // a contact whose birthday cannot be read
    EventLeftOut,       // repeating events whose repetitions cost too much to find
    // Reminds, but not as meant:
    YearNotFourDigits,
    MissingBlank, // the text's first character is taken as the blank
    MissingName,
    MissingText,
    VagueDate, // a birthday line shorter than "DD.MM": matches by its beginning
};

// One finding: where (line 0 for a contact or an event) and which line or entry.
struct ListFinding {
    QString file;
    qsizetype line = 0; // 1-based
    QString text;       // the line as it stands, or the contact's or event's name
    FindingReason reason = FindingReason::UnreadableDate;
};

// True for the reasons whose entries never remind at all.
bool NeverReminds(FindingReason reason);
// The German reason.
QString FindingReasonText(FindingReason reason);

// The findings of a list file's lines (as the readers split them), in line order.
std::vector<ListFinding> CheckListLines(const QStringList &lines, ListKind kind,
                                        const QString &file);
// The same for the file itself; a file that cannot be read throws FileError.
std::vector<ListFinding> CheckListFile(const QString &path, ListKind kind);

// "Datei:Zeile: Grund: Zeile", for the terminal and the window's list; without a line
// number "Datei: Grund: Name".
QString FindingText(const ListFinding &finding);

inline const QString kNoFindingsText = QStringLiteral("Keine Auffälligkeiten");
// One line under the test run's reminder: how many entries never (or wrongly) remind.
QString FindingsSummary(const std::vector<ListFinding> &findings);

} // namespace wfw
