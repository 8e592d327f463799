// SPDX-License-Identifier: GPL-3.0-or-later
// The program speaks German whatever the system language says.
#include "platform/GermanLocale.h"

#include <QLocale>
#include <QtGlobal>

namespace wfw {

void UseGermanLocale() {
    // Qt's dialogs format sizes and dates by the system's locale, which Qt takes from these
    // variables when it first needs a locale; the program's own texts are German anyway.
    qputenv("LC_ALL", "de_DE.UTF-8");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

} // namespace wfw
