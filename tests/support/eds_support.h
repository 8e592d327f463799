// SPDX-License-Identifier: GPL-3.0-or-later
// Tests over the desktop's address book service on their private bus (on_eds_bus.sh): its
// system address book and calendar filled and read back with eds_fill.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/types.h>
#include <vector>

// Runs eds_fill (contacts FILE..., events FILE..., card UID); its standard output.
inline QString EdsFill(const QStringList &arguments) {
    QProcess fill;
    fill.start(QStringLiteral(WFW_BIN_DIR "/eds_fill"), arguments);
    EXPECT_TRUE(fill.waitForFinished(60000));
    EXPECT_EQ(fill.exitCode(), 0) << fill.readAllStandardError().toStdString();
    return QString::fromUtf8(fill.readAllStandardOutput());
}

// A contact's lines as the service stores it, without the revision stamp every write renews.
inline QStringList EdsCardLines(const QString &uid) {
    QStringList lines = EdsFill({QStringLiteral("card"), uid}).split(QStringLiteral("\r\n"));
    lines.removeIf([](const QString &line) { return line.startsWith(QLatin1String("REV:")); });
    return lines;
}

// The service's own processes of this test's bus (its HOME) whose program is named so.
inline std::vector<pid_t> ServiceProcesses(const QString &program) {
    std::vector<pid_t> pids;
    const QByteArray home = "HOME=" + qgetenv("HOME");
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const pid_t pid = pid_t(entry.toInt(&isPid));
        if (!isPid)
            continue;
        const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (QFileInfo(exe).fileName() == program && environ.open(QIODevice::ReadOnly) &&
            environ.readAll().split('\0').contains(home))
            pids.push_back(pid);
    }
    return pids;
}

// Processes stopped for a test and killed when it ends: none is left behind stopped.
class StoppedProcesses {
  public:
    explicit StoppedProcesses(std::vector<pid_t> pids) : pids_(std::move(pids)) {
        for (const pid_t pid : pids_)
            EXPECT_EQ(::kill(pid, SIGSTOP), 0) << pid;
    }
    ~StoppedProcesses() {
        for (const pid_t pid : pids_) {
            ::kill(pid, SIGKILL);
            ::kill(pid, SIGCONT);
        }
    }
    StoppedProcesses(const StoppedProcesses &) = delete;
    StoppedProcesses &operator=(const StoppedProcesses &) = delete;

  private:
    std::vector<pid_t> pids_;
};
