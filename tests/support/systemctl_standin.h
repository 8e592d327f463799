// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in systemctl on PATH that writes down what it was asked and answers as told: the
// user manager's answers without a user manager.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class SystemctlStandIn {
  public:
    // Puts the stand-in first on PATH; failing = the verbs it fails with exit code 1 (as
    // systemctl does without a user manager), "*" for every verb.
    explicit SystemctlStandIn(const QStringList &failing = {}) : oldPath_(qgetenv("PATH")) {
        EXPECT_TRUE(dir_.isValid());
        const QString script = dir_.filePath("systemctl");
        QFile file(script);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n"
                   "echo \"$*\" >> \"$(dirname \"$0\")/calls\"\n"
                   "for verb in '" +
                   (failing.isEmpty() ? QByteArray("none") : failing.join("' '").toUtf8()) +
                   "'; do\n"
                   "  if [ \"$verb\" = '*' ] || [ \"$verb\" = \"$2\" ]; then\n"
                   "    echo \"Failed to connect to bus: No medium found\" >&2; exit 1\n"
                   "  fi\n"
                   "done\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", dir_.path().toUtf8() + ":/usr/bin:/bin");
    }
    ~SystemctlStandIn() { qputenv("PATH", oldPath_); }
    SystemctlStandIn(const SystemctlStandIn &) = delete;
    SystemctlStandIn &operator=(const SystemctlStandIn &) = delete;

    // Every call so far, one line of arguments each.
    QStringList Calls() const {
        QFile file(dir_.filePath("calls"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    void ForgetCalls() { QFile::remove(dir_.filePath("calls")); }

  private:
    QTemporaryDir dir_;
    QByteArray oldPath_;
};
