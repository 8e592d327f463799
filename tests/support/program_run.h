// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a copy of the built program in a folder of its own, in terminal mode, on a fixed date.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

struct ProgramResult {
    int exitCode = -1;
    QString out;
    QString err;
};

class ProgramFolder {
  public:
    ProgramFolder(); // copies the program into a new temporary folder
    QString path() const { return dir_.path(); }
    QString file(const QString &name) const { return dir_.filePath(name); }
    void write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;
    // Runs the program with parameters at 08:00 Berlin time on the given day.
    ProgramResult run(const QStringList &parameters, const QString &isoDay,
                      const QMap<QString, QString> &environment = {}) const;
    // The same under a wrapper command (its program and arguments come before the fixed day).
    ProgramResult runWrapped(const QStringList &wrapper, const QStringList &parameters,
                             const QString &isoDay,
                             const QMap<QString, QString> &environment = {}) const;
    // The same as another user (uid, gid, no other groups); the folder is opened to all.
    ProgramResult runAs(int uid, int gid, const QStringList &parameters,
                        const QString &isoDay) const;
    // The same through bash, whose printf spells the parameters: for names that are bytes.
    ProgramResult runSpelled(const QString &printfParameters, const QString &isoDay) const;
    // A bash script with the runs' environment, in this folder, which is also its $1.
    ProgramResult runScript(const QString &script) const;

  private:
    ProgramResult Run(const QString &program, const QStringList &arguments,
                      const QMap<QString, QString> &environment) const;
    QTemporaryDir dir_;
};
