// SPDX-License-Identifier: GPL-3.0-or-later
// The day of the last reminder on the desktop, kept in the user's state folder, so that the
// daily run shows nothing on a day that was reminded already.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace wfw {

// The parameter that marks the run of the daily timer.
inline const QString kDailyRunParameter = QStringLiteral("/e");

// Whether the parameters hold the daily run's mark: a "/e" in either case, read as the
// command line reads every parameter (by the letter after the "/").
bool IsDailyRun(const QStringList &parameters);

// $XDG_STATE_HOME/wiegenfestwacht/letzte-erinnerung (default ~/.local/state).
QString ReminderDayFile();

// Whether the file names that day. A missing, unreadable or garbled file names no day:
// then the daily run reminds, since twice is better than never.
bool RemindedOn(const QString &file, const QDate &day);

// Records the day in the file (under its lock); a state that cannot be kept is passed over
// silently.
void RecordReminderDay(const QString &file, const QDate &day);

// The daily run's claim just before it shows: false when the file names the day already;
// otherwise records the day and gives true, also when it cannot be recorded. Under the
// file's lock, so that of two runs at once only one shows.
bool ClaimReminderDay(const QString &file, const QDate &day);

} // namespace wfw
