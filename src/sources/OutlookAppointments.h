// SPDX-License-Identifier: GPL-3.0-or-later
// Appointment record lines from every calendar folder of Outlook.
#pragma once

#include "outlook/Automation.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace wfw {

// One calendar entry read from Outlook.
struct OutlookAppointment {
    QDateTime Start;
    QDateTime Stop;
    QString Subject;
    QString Location;
    bool AllDayEvent = false;
};

// The entries of all calendar folders in a window of days, sorted by start, without
// duplicates. Positions count from 0; the list owns its entries.
class OutlookAppointmentList {
  public:
    // today is the day Outlook reckons recurring appointments from.
    explicit OutlookAppointmentList(const QDate &today) : today_(today) {}

    // Appends the entry and returns its position.
    int Add(std::unique_ptr<OutlookAppointment> entry);
    // Removes the entry at index; the entries behind it move up.
    void Delete(int index);
    // The entry at index; outside the list an error "Index (i) outside range 1..count-1".
    OutlookAppointment &At(int index) const;
    int Count() const { return int(items_.size()); }

    // Replaces the content by the entries of every calendar folder whose start lies from
    // `from` up to, not including, `until` plus one day; returns the count. Outlook errors
    // pass on.
    int ReadOutlook(const QDateTime &from, const QDateTime &until);
    // Removes later copies of entries with equal start, end, subject and location.
    void KillDuplicates();
    // The store's calendar files that the last reading could not read, with the reasons.
    const QStringList &SkippedFiles() const { return skippedFiles_; }

  private:
    void ReadCalendarFolders(const ObjectRef &folders, const QDateTime &from,
                             const QDateTime &until);

    QDate today_;
    std::vector<std::unique_ptr<OutlookAppointment>> items_;
    QStringList skippedFiles_;
};

// One Outlook appointment item as an entry. Without memory left for it the reading ends
// with the error "Speicherüberlauf".
std::unique_ptr<OutlookAppointment> ItemToAppointment(const ObjectRef &item);

// -1, 0 or 1 as the first entry starts before, with or after the second.
int CompareAppointmentStart(const OutlookAppointment &first, const OutlookAppointment &second);

// The appointment record line of an entry: "27.05.2016 @10:30:00 Zahnarzt, Praxis Dr. Weh,
// Dauer: 45 min", or for an all-day entry "27.05.2016 Betriebsausflug".
QString AppointmentLine(const OutlookAppointment &appointment);

// Appends a line for every Outlook appointment starting from yesterday 00:00 to the end
// of the third day ahead, in order of start. The store's files that could not be read are
// added to skippedFiles, when given.
void ReadOutlookAppointments(QStringList &list, const QDate &today,
                             QStringList *skippedFiles = nullptr);

} // namespace wfw
