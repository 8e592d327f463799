// The birthday list file and the appointment list file in the program folder.
#pragma once

#include "common/TextFile.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace wfw {

inline const QString kBirthdayFileName = QStringLiteral("Wiegenfestwacht.dat");
inline const QString kAppointmentFileName = QStringLiteral("Termine.dat");

// The entry lines of birthday file lines: blank lines and lines beginning with ";" dropped.
QStringList BirthdayEntries(const QStringList &fileLines);

// The occurrence of an appointment's day and month nearest to today: in the year before,
// this one or the next, whichever lies from three days ago to three days ahead; else in
// the current year. 29 February falls on 1 March in a year without it unless the entry
// is a one-time one. Nothing when the day and month form no date.
std::optional<QDate> AppointmentOccurrence(QStringView dayMonthDot, bool oneTime,
                                           const QDate &today);

// The appointment lines whose day and month fall from yesterday to three days ahead.
QStringList DueAppointmentEntries(const QStringList &fileLines, const QDate &today);

// The lines left after the purge: one-time entries ("@") whose date lies two or more
// days before today are removed, everything else stays.
QStringList PurgeLines(const QStringList &fileLines, const QDate &today);

// Appends the entries of programDir + "Wiegenfestwacht.dat" to records.
void ReadBirthdayFile(const QString &programDir, QStringList &records);
// Appends the due entries of programDir + "Termine.dat" to records.
void ReadAppointmentFile(const QString &programDir, const QDate &today, QStringList &records);
// Rewrites programDir + "Termine.dat" without its expired one-time entries.
void PurgeExpiredAppointments(const QString &programDir, const QDate &today);

} // namespace wfw
