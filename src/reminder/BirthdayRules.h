// SPDX-License-Identifier: GPL-3.0-or-later
// Birthday record lines -> German day sentences and round-birthday pre-warnings.
#pragma once

#include "common/TextLines.h"
#include "sources/ListFiles.h"

#include <QDate>
#include <QStringList>

namespace wfw {

// The day sentences from three days ago to three days ahead (the outer days only on a
// Monday or a Friday) in date order, then, on pre-warning days, the round birthdays from
// four to sixty days ahead under their heading. Each record is let go once it is read.
TextLines BuildBirthdayReminders(QStringList records, const QDate &today,
                                 int roundBirthdayInterval);

// The days BuildBirthdayReminders speaks of today: a record on none of them reminds of
// nothing.
BirthdayDays BirthdayReminderDays(const QDate &today, int roundBirthdayInterval);

// Whole days between the dates that follow the first "m " of two sentence lines.
int CompareReminderDates(const QString &first, const QString &second);

// Whether round birthdays are announced on this day.
bool PrewarningDay(const QDate &today, int roundBirthdayInterval);

} // namespace wfw
