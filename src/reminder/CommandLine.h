// SPDX-License-Identifier: GPL-3.0-or-later
// The program's parameters and the test run's check boxes -> the run options.
#pragma once

#include "reminder/RunOptions.h"

#include <QStringList>
#include <functional>

namespace wfw {

class Dialogs;

// Parameter error bits.
enum ParameterError : int {
    NoSlash = 1,
    UnknownOption = 2,
    BirthdayFileMissing = 4,
    AppointmentFileMissing = 8,
    OutlookMissing = 16,
    IcsFileMissing = 32,
};

// What the parse asks of the system; tests pass their own.
struct ParseEnvironment {
    QString programDir; // the folder of the list files (the data folder), trailing separator
    std::function<bool(const QString &)> fileExists; // a file (not a folder) is there
    std::function<bool()> outlookAvailable;
};
// The data folder, the file system and the PIM store of this process.
ParseEnvironment SystemEnvironment();

// Fills options from the parameters (the arguments after the program name) and reports
// wrong ones; true = configuration mode.
bool ParseParameters(const QStringList &parameters, const ParseEnvironment &environment,
                     RunOptions &options, Dialogs &dialogs);
// The program's arguments after its name, each taken as the bytes it is: a file name that
// is no valid UTF-8 keeps its bytes (see PathFromBytes).
QStringList CommandLineArguments(int argc, char *argv[]);
// ParseParameters with the arguments and the system's program folder, files and store.
bool ParseCommandLine(const QStringList &arguments, RunOptions &options, Dialogs &dialogs);

// Fills options from the test check boxes; true when no error and at least one source.
// IcsFileName is only read.
bool CheckTestParameters(bool useOutlook, bool useBirthdayFile, bool useAppointmentFile,
                         bool useIcs, bool icsForBirthdays, bool soundOn,
                         const QString &icsFileName, int roundBirthdayInterval,
                         const ParseEnvironment &environment, RunOptions &options,
                         Dialogs &dialogs);

// How the program is called and what each parameter means, one line each; dataDir names the
// folder of the list files. The report of wrong parameters ends with it.
QStringList UsageLines(const QString &dataDir);
// The same lines for --help, each ended by a line feed.
QString HelpText(const QString &dataDir);

// What the arguments ask for besides reminding: --help wins over --version, wherever they
// stand among the other parameters.
enum class InfoRequest { None, Help, Version };
InfoRequest RequestedInfo(const QStringList &arguments);

// The German report of parameter errors; the usage block only for the command line.
QString ParameterErrorText(int errors, bool forCommandLine, const RunOptions &options);
// Shows that report in a message box.
void ReportParameterErrors(int errors, bool forCommandLine, const RunOptions &options,
                           Dialogs &dialogs);

} // namespace wfw
