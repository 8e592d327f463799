// Starting another program from a Windows-style command line, without a shell.
#include "platform/StartProgram.h"

#include "common/TextHelpers.h"
#include "platform/Dialogs.h"

#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace wfw {

// Splits a command line by Windows quoting rules, starts the program with fork and exec, and shows
// a message when that fails. StartProgram prepares arguments and folder, then forks; ExecChild
// changes the folder and execs, in the child or, when the caller does not wait, in a grandchild.
// Failures come back as an errno through a pipe that ReadReport reads.
QStringList SplitCommandLine(const QString &commandLine) {
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool inQuotes = false;
    const qsizetype n = commandLine.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = commandLine.at(i);
        if (c == QLatin1Char('\\')) {
            // Backslashes are special only before a quote. Two and a quote give one backslash and
            // a quote that opens or closes; three and a quote give one backslash and a literal
            // quote; in "C:\x" the backslash stays.
            qsizetype count = 0;
            while (i < n && commandLine.at(i) == QLatin1Char('\\')) {
                ++count;
                ++i;
            }
            inArgument = true;
            if (i < n && commandLine.at(i) == QLatin1Char('"')) {
                current += QString(count / 2, QLatin1Char('\\'));
                if (count % 2 == 1) {
                    current += QLatin1Char('"');
                    continue;
                }
                --i; // the quote is read again as a quote
            } else {
                current += QString(count, QLatin1Char('\\'));
                // i is one past the run, so it steps back for the loop's ++i to land on the next
                // character.
                --i;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            // Set even when nothing follows, so that "" yields an empty argument instead of none.
            inArgument = true;
            // A doubled quote inside quotes is one literal quote, and the quoted section goes on.
            if (inQuotes && i + 1 < n && commandLine.at(i + 1) == QLatin1Char('"')) {
                current += QLatin1Char('"');
                ++i;
            } else {
                inQuotes = !inQuotes;
            }
            continue;
        }
        if (!inQuotes && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
            continue;
        }
        current += c;
        inArgument = true;
    }
    if (inArgument)
        arguments.append(current);
    return arguments;
}

// errorCode is an errno value, and it may come from the pipe, the fork or the change of folder as
// well as from the exec.
QString StartFailureText(int errorCode, const QString &programPath) {
    return QString::number(errorCode) + QLatin1Char(' ') + SysErrorText(errorCode) +
           QStringLiteral("Das Programm \u201E%1\u201C kann nicht gestartet werden.")
               .arg(programPath);
}

namespace {

// Runs in the child after fork: only async-signal-safe calls. Reports the errno of a
// failed chdir or exec through the pipe and ends.
[[noreturn]] void ExecChild(int reportFd, const char *folder, char *const argv[]) {
    // A blocked signal stays blocked across exec, so the program would otherwise inherit this
    // process's signal mask.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    int error = 0;
    if (folder[0] != '\0' && chdir(folder) != 0)
        error = errno;
    if (error == 0) {
        // Returns only on failure. A name without a slash is looked up in PATH.
        execvp(argv[0], argv);
        error = errno;
    }
    [[maybe_unused]] ssize_t written = write(reportFd, &error, sizeof error);
    // _exit skips the exit handlers and stdio buffers copied from the parent, which exit would run
    // and flush a second time.
    _exit(127);
}

// Reads the child's report: 0 when exec succeeded (the pipe closed on exec).
int ReadReport(int fd) {
    int error = 0;
    ssize_t got;
    do {
        got = read(fd, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

// The exit status is dropped: StartProgram reports whether the program started, not how it ended.
void WaitFor(pid_t pid) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

bool StartProgram(const QString &programPath, const QString &parameters,
                  const QString &workingFolder, bool wait, Dialogs &dialogs) {
    // The quotes keep a path with spaces in one piece: "/opt/my app/x" with parameters "-a b"
    // gives three arguments.
    const QString commandLine = QLatin1Char('"') + programPath + QStringLiteral("\" ") + parameters;
    QString folder = workingFolder;
    if (folder.isEmpty())
        folder = WithTrailingSlash(QFileInfo(programPath).path());

    // Everything the child needs is prepared before the fork.
    const QStringList arguments = SplitCommandLine(commandLine);
    std::vector<QByteArray> encoded;
    for (const QString &argument : arguments)
        encoded.push_back(argument.toLocal8Bit());
    // The pointers lead into the buffers of encoded, which must stay unchanged until the exec.
    // data() may allocate, which is another reason to call it before the fork.
    std::vector<char *> argv;
    for (QByteArray &argument : encoded)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const QByteArray folderBytes = folder.toLocal8Bit();

    int error = 0;
    if (encoded.empty()) {
        error = ENOENT;
    } else {
        int report[2];
        // Close-on-exec is what signals success: a working exec closes the last write end, and the
        // parent reads end of file.
        if (pipe2(report, O_CLOEXEC) != 0) {
            error = errno;
        } else {
            const pid_t child = fork();
            if (child < 0) {
                error = errno;
            } else if (child == 0) {
                close(report[0]);
                // No handle of this process reaches the program.
                for (int fd = 3; fd < 1024; ++fd)
                    if (fd != report[1])
                        fcntl(fd, F_SETFD, FD_CLOEXEC);
                if (!wait) {
                    // Detach: the grandchild runs the program, nobody has to reap it.
                    setsid();
                    // The grandchild inherits the write end, so its exec result still reaches the
                    // parent after the child has gone.
                    const pid_t grandchild = fork();
                    if (grandchild < 0) {
                        const int forkError = errno;
                        [[maybe_unused]] ssize_t w = write(report[1], &forkError, sizeof forkError);
                        _exit(127);
                    }
                    if (grandchild > 0)
                        _exit(0);
                }
                ExecChild(report[1], folderBytes.constData(), argv.data());
            }
            // The parent's own write end has to be closed before reading, or ReadReport would wait
            // forever for end of file after a successful exec.
            close(report[1]);
            if (child > 0) {
                // Returns as soon as the exec has succeeded or failed; with wait set, it is
                // WaitFor that lasts until the program ends.
                error = ReadReport(report[0]);
                // Without wait the child is only the go-between and ends at once.
                WaitFor(child);
            }
            close(report[0]);
        }
    }
    if (error != 0) {
        dialogs.ShowMessage(StartFailureText(error, programPath), MessageKind::Error);
        return false;
    }
    return true;
}

} // namespace wfw
