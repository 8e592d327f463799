// SPDX-License-Identifier: GPL-3.0-or-later
// The gender window's rules that need no widgets.
#include "ui/GenderWindowLogic.h"

#include "common/TextHelpers.h"

namespace wfw {

QString GenderText(const QString &gender) {
    const QString code = gender.trimmed();
    switch (code.isEmpty() ? 0 : code.at(0).unicode()) {
    case '0':
        return QStringLiteral("-");
    case '1':
        return QStringLiteral("weiblich");
    case '2':
        return QStringLiteral("männlich");
    default:
        return code;
    }
}

QString SalutationGender(const QString &gender, const QString &fullName) {
    // The blanks keep "HerrMann" and "Oma Liebe" out, and "LIEBER" out of "LIEBE ".
    const QString upper = UpperAscii(fullName);
    QString result;
    if (gender.trimmed() == QLatin1String("0") &&
        (fullName.contains(QLatin1String("Herr ")) || upper.contains(QLatin1String("LIEBER"))))
        result = QStringLiteral("2");
    if (fullName.contains(QLatin1String("Frau ")) || upper.contains(QLatin1String("LIEBE ")))
        result = QStringLiteral("1");
    return result;
}

} // namespace wfw
