// SPDX-License-Identifier: GPL-3.0-or-later
// ICS file names that a command line could take apart or run, for the tests of the
// autostart entry's command.
#pragma once

#include <QStringList>

namespace wfw {

inline const QStringList kAwkwardIcsNames = {
    QStringLiteral("/home/anna/Kalender mit Leerzeichen.ics"),
    QStringLiteral("/home/anna/Anna \"Nanni\" Schmidt.ics"),
    QStringLiteral("/home/anna/$HOME und ${USER}.ics"),
    QStringLiteral("/home/anna/`reboot`.ics"),
    QStringLiteral("/home/anna/C:\\Termine\\alt\\"),
    QStringLiteral("/home/anna/100% sicher %U %%.ics"),
    QStringLiteral("/home/anna/a;b;c.ics"),
    QStringLiteral("/home/anna/Jürgen Großmann – Geburtstage.ics"),
    QStringLiteral("/home/anna/-r5.ics"),
    QStringLiteral("/home/anna/'x' & (y) | <z> > ~ * ? #.ics"),
};

} // namespace wfw
