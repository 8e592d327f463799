// SPDX-License-Identifier: GPL-3.0-or-later
// "Listen prüfen" as a run of its own: the sources the options name, checked and reported.
#pragma once

#include "reminder/RunOptions.h"
#include "sources/ListCheck.h"

#include <QDate>
#include <vector>

namespace wfw {

class Dialogs;

// One list file to check and its kind.
struct CheckedList {
    QString path;
    ListKind kind;
};
// The list files the options name; with no source named, those of the two that exist.
std::vector<CheckedList> ListsToCheck(const RunOptions &options);

// The findings of the sources the options name, in the order: birthday list, appointment
// list, calendar file. A file that cannot be read throws FileError.
std::vector<ListFinding> CheckSources(const RunOptions &options, const QDate &today);

// One finding a line, or "Keine Auffälligkeiten".
QString ListCheckReport(const std::vector<ListFinding> &findings);

// The test run's line under its reminder: how many entries of the list files it reads never
// remind; empty when none, or when a list cannot be read (the reminder says so itself).
QString TestRunCheckLine(const RunOptions &options);

// The check as the program's run: the report shown (in a terminal on standard output),
// nothing reminded, nothing purged. The exit code: 0 without findings, 1 with findings, 2
// when a source could not be read.
int RunListCheckMode(const RunOptions &options, const QDate &today, Dialogs &dialogs);

} // namespace wfw
