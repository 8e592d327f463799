// Birthdays and appointments from a calendar file in iCalendar form, as record lines.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTimeZone>

namespace wfw {

// The birthday record lines of the events whose summary begins with "Geburtstag von":
// the local date of the start, six blanks, the name.
QStringList IcsBirthdayRecords(const QList<QStringView> &lines, const QTimeZone &localZone);
QStringList IcsBirthdayRecords(const QStringList &lines, const QTimeZone &localZone);

// The appointment record lines (year "0000") of the other events without "Geburtstag" in
// their summary that fall, or recur weekly or yearly, from yesterday to the third day
// ahead; with location and, for a single event, the duration.
QStringList IcsAppointmentRecords(const QList<QStringView> &lines, const QDate &today,
                                  const QTimeZone &localZone);
QStringList IcsAppointmentRecords(const QStringList &lines, const QDate &today,
                                  const QTimeZone &localZone);

// Append the record lines of the file; a file that cannot be read throws FileError. Local
// time is the process's time zone.
void ReadIcsBirthdays(const QString &fileName, QStringList &records);
void ReadIcsAppointments(const QString &fileName, const QDate &today, QStringList &records);

} // namespace wfw
