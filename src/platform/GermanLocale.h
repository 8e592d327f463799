// SPDX-License-Identifier: GPL-3.0-or-later
// The program speaks German whatever the system language says.
#pragma once

namespace wfw {

// Qt's idea of the system's language, dates and sizes (file dialog, print dialog) in German
// too, whatever LANG says. Qt reads the system's locale from the environment once, the
// first time anything asks for a locale: call this first thing in main.
void UseGermanLocale();

} // namespace wfw
