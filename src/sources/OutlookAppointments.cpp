// SPDX-License-Identifier: GPL-3.0-or-later
// Appointment record lines from every calendar folder of Outlook.
#include "sources/OutlookAppointments.h"

#include "common/DateHelpers.h"
#include "common/RecordLine.h"
#include "common/ReminderSpan.h"
#include "common/TextHelpers.h"
#include "outlook/Outlook.h"
#include "outlook/OutlookConstants.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <unordered_set>

namespace wfw {
namespace {

// Wall-clock milliseconds, as the difference of two day numbers counts them.
qint64 WallClockMsecs(const QDateTime &value) {
    // Both values are read as if they were UTC, so a clock change between them adds or takes no
    // hour: 01:00 to 04:00 across the spring change counts as 180 minutes, not 120.
    return QDateTime(value.date(), value.time(), Qt::UTC).toMSecsSinceEpoch();
}

} // namespace

// Takes over the entry and returns its 0-based index, which holds only until a deletion, a sort or
// a new reading moves the entries.
int OutlookAppointmentList::Add(std::unique_ptr<OutlookAppointment> entry) {
    items_.push_back(std::move(entry));
    return int(items_.size()) - 1;
}

void OutlookAppointmentList::Delete(int index) {
    // Called for its range check alone: a bad index throws here, whereas erase would run into
    // undefined behaviour.
    At(index);
    items_.erase(items_.begin() + index);
}

OutlookAppointment &OutlookAppointmentList::At(int index) const {
    if (index < 0 || index >= Count())
        throw std::out_of_range(QStringLiteral("Index (%1) outside range 1..%2")
                                    .arg(index)
                                    .arg(Count() - 1)
                                    .toStdString());
    return *items_[size_t(index)];
}

// Replaces the list with the appointments of all calendar folders that start from the day of from
// through the day of until, sorted by start and without duplicates, and returns how many are left.
int OutlookAppointmentList::ReadOutlook(const QDateTime &from, const QDateTime &until) {
    ObjectRef application = CreateOleObject(QStringLiteral("Outlook.Application"), today_);
    ObjectRef mapi = application->Call(QStringLiteral("GetNameSpace"), {"MAPI"}).ToObject();
    // Cleared only once the session is there, so an exception from the two calls above leaves the
    // earlier entries in place.
    items_.clear();
    ObjectRef folders = mapi->Get(QStringLiteral("Folders")).ToObject();
    ReadCalendarFolders(folders, from, until);
    // Entries with the same start keep no defined order.
    std::sort(items_.begin(), items_.end(),
              [](const auto &a, const auto &b) { return CompareAppointmentStart(*a, *b) < 0; });
    // Runs after the sort and keeps the order, so the list stays sorted by start.
    KillDuplicates();
    // Needs the session, so it has to come before mapi is released below.
    skippedFiles_ = SkippedFilesOf(mapi);
    const int count = Count();
    folders.reset();
    mapi.reset();
    application.reset();
    return count;
}

void OutlookAppointmentList::ReadCalendarFolders(const ObjectRef &folders, const QDateTime &from,
                                                 const QDateTime &until) {
    // until is the midnight that begins the last day, so the exclusive end lies one day later:
    // with until at 13 May 00:00, an entry at 23:30 that day is taken and one at 14 May 00:00 is
    // not. The recursion passes until on, not end, or each level would add another day.
    const QDateTime end = until.addDays(1);
    const int count = folders->Get(QStringLiteral("Count")).ToInt();
    // Outlook's collections count from 1, hence the bounds here and in the item loop.
    for (int i = 1; i <= count; ++i) {
        const ObjectRef folder = folders->Call(QStringLiteral("Item"), {i}).ToObject();
        if (folder->Get(QStringLiteral("DefaultItemType")).ToInt() != olAppointmentItem) {
            // No calendar: only its sub-folders may hold calendars.
            ReadCalendarFolders(folder->Get(QStringLiteral("Folders")).ToObject(), from, until);
            continue;
        }
        // A calendar folder: its own sub-folders are not visited.
        if (folder->Get(QStringLiteral("Items")).ToObject()->Get(QStringLiteral("Count")).ToInt() <=
            0)
            continue;
        const int itemCount =
            folder->Get(QStringLiteral("Items")).ToObject()->Get(QStringLiteral("Count")).ToInt();
        for (int j = 1; j <= itemCount; ++j) {
            std::unique_ptr<OutlookAppointment> appointment =
                ItemToAppointment(folder->Call(QStringLiteral("Items"), {j}).ToObject());
            // Only the start decides; an entry outside the range is freed at the end of this pass.
            if (from <= appointment->Start && appointment->Start < end)
                Add(std::move(appointment));
        }
    }
}

void OutlookAppointmentList::KillDuplicates() {
    // Keeps the first of each group of equal entries, as comparing every pair would,
    // in one pass.
    std::unordered_set<QString> seen;
    std::vector<std::unique_ptr<OutlookAppointment>> kept;
    kept.reserve(items_.size());
    for (auto &appointment : items_) {
        // The subject's length marks where the location begins: "ab" with "c" gives "2|abc", "a"
        // with "bc" gives "1|abc". Without it the two would count as equal.
        const QString key = QString::number(appointment->Start.toMSecsSinceEpoch()) +
                            QLatin1Char('|') +
                            QString::number(appointment->Stop.toMSecsSinceEpoch()) +
                            QLatin1Char('|') + QString::number(appointment->Subject.size()) +
                            QLatin1Char('|') + appointment->Subject + appointment->Location;
        if (seen.insert(key).second)
            kept.push_back(std::move(appointment));
    }
    // By now items_ holds empty pointers and the duplicates; the assignment frees the latter.
    items_ = std::move(kept);
}

std::unique_ptr<OutlookAppointment> ItemToAppointment(const ObjectRef &item) {
    std::unique_ptr<OutlookAppointment> appointment;
    try {
        appointment = std::make_unique<OutlookAppointment>();
    } catch (const std::bad_alloc &) {
        throw std::runtime_error(QStringLiteral("Speicherüberlauf").toStdString());
    }
    appointment->Start = item->Get(QStringLiteral("Start")).ToDateTime();
    appointment->Stop = item->Get(QStringLiteral("End")).ToDateTime();
    appointment->Subject = item->Get(QStringLiteral("Subject")).ToText();
    appointment->Location = item->Get(QStringLiteral("Location")).ToText();
    // Automation's True is -1, so the test is against zero and not against 1.
    appointment->AllDayEvent = item->Get(QStringLiteral("AllDayEvent")).ToInt() != 0;
    return appointment;
}

// Negative, zero or positive like a string comparison; the sort takes only a negative result as
// "before", so equal starts count as equivalent.
int CompareAppointmentStart(const OutlookAppointment &first, const OutlookAppointment &second) {
    if (first.Start < second.Start)
        return -1;
    return first.Start == second.Start ? 0 : 1;
}

QString AppointmentLine(const OutlookAppointment &appointment) {
    QString line = AppointmentRecordStart(appointment.Start, appointment.AllDayEvent);
    line += QLatin1Char(' ') + appointment.Subject;
    if (!appointment.Location.isEmpty())
        line = TrimControl(line) + QStringLiteral(", ") + appointment.Location;
    if (!appointment.AllDayEvent) {
        // The absolute value keeps the duration positive even if the end lies before the start.
        // From 09:00 to 10:30 are 5400000 ms, which gives "Dauer: 90 min"; a part of a minute is
        // dropped.
        const qint64 msecs =
            std::abs(WallClockMsecs(appointment.Stop) - WallClockMsecs(appointment.Start));
        line = TrimControl(line) + QStringLiteral(", Dauer: ") + QString::number(msecs / 60000) +
               QStringLiteral(" min");
    }
    return line;
}

void ReadOutlookAppointments(QStringList &list, const QDate &today, QStringList *skippedFiles) {
    OutlookAppointmentList appointments(today);
    const QDateTime from(kAppointmentDays.FirstDay(today), QTime(0, 0));
    const QDateTime until(kAppointmentDays.LastDay(today), QTime(0, 0));
    if (appointments.ReadOutlook(from, until) >= 1) {
        for (int i = 0; i < appointments.Count(); ++i)
            list << AppointmentLine(appointments.At(i));
    }
    // Appended even when no appointment was found; a null pointer means the caller does not want
    // the names.
    if (skippedFiles)
        *skippedFiles << appointments.SkippedFiles();
}

} // namespace wfw
