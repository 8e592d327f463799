// SPDX-License-Identifier: GPL-3.0-or-later
// Readable GoogleTest output for Qt strings and string lists.
#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os) {
    QString shown = text;
    shown.replace("\r", "\\r").replace("\n", "\\n").replace("\t", "\\t");
    *os << '"' << shown.toStdString() << '"';
}

inline void PrintTo(const QStringList &lines, std::ostream *os) {
    *os << '{';
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i)
            *os << ", ";
        PrintTo(lines[i], os);
    }
    *os << '}';
}
