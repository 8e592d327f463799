// Starting another program from a Windows-style command line, without a shell.
#pragma once

#include <QString>
#include <QStringList>

namespace wfw {

class Dialogs;

// Splits a command line as Windows programs split theirs: blanks and tabs separate the
// arguments, double quotes group (a doubled quote inside quotes is one quote), 2n
// backslashes before a quote give n backslashes, 2n+1 give n and a literal quote, and
// other backslashes stay as they are.
QStringList SplitCommandLine(const QString &commandLine);

// Starts the program with the parameters in the working folder (empty: the program's own
// folder) and, when asked, waits until it ends. A failure is shown as the
// error code, one blank and the system's error text in German, and which program could not
// be started. True when the program started.
bool StartProgram(const QString &programPath, const QString &parameters,
                  const QString &workingFolder, bool wait, Dialogs &dialogs);

// The message StartProgram shows when a program cannot be started.
QString StartFailureText(int errorCode, const QString &programPath);

} // namespace wfw
