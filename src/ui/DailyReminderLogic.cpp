// SPDX-License-Identifier: GPL-3.0-or-later
// The daily reminder beside the autostart entry: its parameters and what the window says
// about it.
#include "ui/DailyReminderLogic.h"

#include "reminder/ReminderDay.h"
#include "ui/AutostartLogic.h"

namespace wfw {

// Builds the daily run's parameters by adding its mark to the autostart entry's, and describes an
// existing timer by taking that mark off again and comparing the rest with the entry.
QStringList DailyParameters(const QStringList &autostartParameters) {
    return autostartParameters + QStringList{kDailyRunParameter};
}

QStringList DailyReminderLabelLines(bool timerExists, const std::optional<DailyCommand> &service,
                                    const QString &entryParameterText) {
    const bool entry = !entryParameterText.isEmpty();
    if (!timerExists)
        return entry ? QStringList{QStringLiteral("ohne tägliche Erinnerung")} : QStringList{};
    const QString timer =
        QStringLiteral("eine tägliche Erinnerung um %1 Uhr (systemd-Timer)").arg(kDailyTimerHour);
    QStringList lines{entry ? QStringLiteral("und ") + timer : QStringLiteral("Es gibt ") + timer};
    // Must come before service is dereferenced below.
    if (!service) {
        lines << QStringLiteral("mit einem Befehl, den Wiegenfestwacht nicht lesen kann");
        return lines;
    }
    QStringList parameters = service->parameters;
    // The entry never gets the mark from AutostartParameters; left in, "/o /r3" plus mark would
    // differ from the entry's " /o /r3" and list equal options again.
    parameters.removeAll(kDailyRunParameter);
    const QString text = ParameterText(parameters);
    // Compares text, so order counts too; without an entry, any remaining parameter is shown.
    if (text != entryParameterText)
        lines << QStringLiteral("mit den Optionen") << text;
    return lines;
}

} // namespace wfw
