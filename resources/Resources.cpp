// SPDX-License-Identifier: GPL-3.0-or-later
// Access to the resources compiled into the program, by type and name.
#include "Resources.h"

#include <QFile>

namespace wfw {

QByteArray ResourceBytes(const QString &type, const QString &name) {
    QFile file(QStringLiteral(":/%1/%2").arg(type, name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QStringList ResourceTextLines(const QString &type, const QString &name) {
    QString text = QString::fromUtf8(ResourceBytes(type, name));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

} // namespace wfw
