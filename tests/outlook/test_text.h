// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers of the store tests: files in temporary folders.
#pragma once

#include "test_files.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// Copies the folder from into to, hidden entries included.
inline void CopyTree(const QString &from, const QString &to) {
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo &entry :
         source.entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir())
            CopyTree(entry.absoluteFilePath(), target);
        else
            QFile::copy(entry.absoluteFilePath(), target);
    }
}

// The reminder of the store fixture's contacts and events on 14 December 2025, in a terminal.
inline QString StoreFixtureReminder() {
    const QString rule(49, QLatin1Char('_'));
    return QStringLiteral("Geburtstage stehen an:\n") + rule + QStringLiteral("\n\n") +
           QStringLiteral("Gestern, am 13.12.2025, hatte Herr Otto Alt seinen 85. Geburtstag !\n"
                          "Heute, am 14.12.2025, hat Herr Max Mustermann seinen 45. Geburtstag !\n"
                          "Morgen, am 15.12.2025, hat Frau Erna Alt Geburtstag !\n\n") +
           rule + QStringLiteral("\n\nTermine stehen an:\n") + rule + QStringLiteral("\n\n") +
           QStringLiteral("Morgen: 09:00:00 Teamrunde, Dauer: 30 min\n"
                          "Morgen: 10:30:00 Zahnarzt, Praxis Dr. Weh, Dauer: 45 min\n"
                          "Übermorgen:  Kino, Dauer: 120 min\n"
                          "Übermorgen: Betriebsausflug\n\n\n") +
           rule + QStringLiteral("\nWiegenfestwacht wünscht Ihnen einen schönen Tag!\n");
}
