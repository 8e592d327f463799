// SPDX-License-Identifier: GPL-3.0-or-later
// The German words for the days around today, as both kinds of reminder name them.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace wfw {

// "Vorvorgestern" to "Überübermorgen" for a day offset from -3 to 3; nothing for a day that
// is not reported today: three days ago only on a Monday, three days ahead only on a
// Friday, and no day outside that range.
std::optional<QString> DayWord(qint64 offset, const QDate &today);

} // namespace wfw
