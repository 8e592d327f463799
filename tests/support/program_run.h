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

  private:
    QTemporaryDir dir_;
};
