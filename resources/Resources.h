// SPDX-License-Identifier: GPL-3.0-or-later
// Access to the resources compiled into the program, by type and name.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace wfw {

// The bytes of a resource such as ("WAVE", "ERINNER"); empty when there is none.
QByteArray ResourceBytes(const QString &type, const QString &name);

// The lines of a text resource such as ("TEXT", "GEBDATA").
QStringList ResourceTextLines(const QString &type, const QString &name);

} // namespace wfw
