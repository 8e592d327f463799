// SPDX-License-Identifier: GPL-3.0-or-later
// The daily reminder beside the autostart entry: its parameters and what the window says
// about it.
#pragma once

#include "platform/SystemdUnits.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace wfw {

inline const QString kDailyReminderCaption =
    QStringLiteral("täglich erinnern, auch ohne neue Anmeldung");
// Under the greyed box (short: the installation group must fit a small window), and in
// full as its tool tip and for screen readers.
inline const QString kNoUserManagerShortHint = QStringLiteral("nur mit systemd-Benutzerdienst");
inline const QString kNoUserManagerHint =
    QStringLiteral("Ohne systemd-Benutzerdienst erinnert Wiegenfestwacht nur bei der Anmeldung.");
inline const QString kDailyNotInstalledText =
    QStringLiteral("Die tägliche Erinnerung ließ sich nicht einrichten:");
inline const QString kDailyNotRemovedText =
    QStringLiteral("Die tägliche Erinnerung ließ sich nicht entfernen:");

// The daily service's parameters: the autostart entry's and the daily run's mark.
QStringList DailyParameters(const QStringList &autostartParameters);

// The lines autostartSettingsLabel adds about the daily timer. entryParameterText is the autostart
// entry's parameter text as autostartSettingsLabel shows it, empty without an entry; service is the
// timer's command as read back (none when it cannot be read).
QStringList DailyReminderLabelLines(bool timerExists, const std::optional<DailyCommand> &service,
                                    const QString &entryParameterText);

} // namespace wfw
