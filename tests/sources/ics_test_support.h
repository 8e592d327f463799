// SPDX-License-Identifier: GPL-3.0-or-later
// Building calendar texts for the reader tests.
#pragma once

#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <initializer_list>

namespace wfw::test {

inline const QTimeZone kBerlin("Europe/Berlin");

// A calendar with one event made of the given property lines.
inline QStringList OneEvent(const QStringList &properties) {
    return QStringList{QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("BEGIN:VEVENT")} +
           properties + QStringList{QStringLiteral("END:VEVENT"), QStringLiteral("END:VCALENDAR")};
}

// A calendar with several events, each given by its property lines.
inline QStringList Events(std::initializer_list<QStringList> events) {
    QStringList lines{QStringLiteral("BEGIN:VCALENDAR")};
    for (const QStringList &properties : events)
        lines << QStringLiteral("BEGIN:VEVENT") << properties << QStringLiteral("END:VEVENT");
    lines << QStringLiteral("END:VCALENDAR");
    return lines;
}

} // namespace wfw::test
