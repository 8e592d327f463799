// SPDX-License-Identifier: GPL-3.0-or-later
// Appointment record lines -> labelled reminder lines, sorted and without duplicates.
#pragma once

#include <QDate>
#include <QStringList>

namespace wfw {

// Each line gets its day label ("Heute: ", ...) and, for an anniversary, its count; the
// "@" of a one-time appointment is dropped. Sorted by German collation ignoring case; a
// line equal to another but for case is left out. Each record is let go once it is read.
QStringList BuildAppointmentReminders(QStringList records, const QDate &today);

} // namespace wfw
