// Appointment record lines from every calendar folder of Outlook.
#include "sources/OutlookAppointments.h"

#include "common/DateHelpers.h"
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
    return QDateTime(value.date(), value.time(), Qt::UTC).toMSecsSinceEpoch();
}

} // namespace

int TTerminList::Add(std::unique_ptr<TTermin> AObject) {
    items_.push_back(std::move(AObject));
    return int(items_.size()) - 1;
}

void TTerminList::Delete(int Index) {
    GetItems(Index);
    items_.erase(items_.begin() + Index);
}

TTermin &TTerminList::GetItems(int Index) const {
    if (Index < 0 || Index >= Count())
        throw std::out_of_range(QStringLiteral("Index (%1) outside range 1..%2")
                                    .arg(Index)
                                    .arg(Count() - 1)
                                    .toStdString());
    return *items_[size_t(Index)];
}

int TTerminList::ReadOutlook(const QDateTime &von, const QDateTime &bis) {
    ObjectRef application = CreateOleObject(QStringLiteral("Outlook.Application"), today_);
    ObjectRef mapi = application->Call(QStringLiteral("GetNameSpace"), {"MAPI"}).ToObject();
    items_.clear();
    ObjectRef folders = mapi->Get(QStringLiteral("Folders")).ToObject();
    ReadCalendarFolders(folders, von, bis);
    // Entries with the same start keep no defined order.
    std::sort(items_.begin(), items_.end(),
              [](const auto &a, const auto &b) { return CompareTerminStart(*a, *b) < 0; });
    KillDuplicates();
    skippedFiles_ = SkippedFilesOf(mapi);
    const int count = Count();
    folders.reset();
    mapi.reset();
    application.reset();
    return count;
}

void TTerminList::ReadCalendarFolders(const ObjectRef &folders, const QDateTime &von,
                                      const QDateTime &bis) {
    const QDateTime end = bis.addDays(1);
    const int count = folders->Get(QStringLiteral("Count")).ToInt();
    for (int i = 1; i <= count; ++i) {
        const ObjectRef folder = folders->Call(QStringLiteral("Item"), {i}).ToObject();
        if (folder->Get(QStringLiteral("DefaultItemType")).ToInt() != olAppointmentItem) {
            // No calendar: only its sub-folders may hold calendars.
            ReadCalendarFolders(folder->Get(QStringLiteral("Folders")).ToObject(), von, bis);
            continue;
        }
        // A calendar folder: its own sub-folders are not visited.
        if (folder->Get(QStringLiteral("Items")).ToObject()->Get(QStringLiteral("Count")).ToInt() <=
            0)
            continue;
        const int itemCount =
            folder->Get(QStringLiteral("Items")).ToObject()->Get(QStringLiteral("Count")).ToInt();
        for (int j = 1; j <= itemCount; ++j) {
            std::unique_ptr<TTermin> termin =
                ItemToTermin(folder->Call(QStringLiteral("Items"), {j}).ToObject());
            if (von <= termin->Start && termin->Start < end)
                Add(std::move(termin));
        }
    }
}

void TTerminList::KillDuplicates() {
    // Keeps the first of each group of equal entries, as comparing every pair would,
    // in one pass.
    std::unordered_set<QString> seen;
    std::vector<std::unique_ptr<TTermin>> kept;
    kept.reserve(items_.size());
    for (auto &termin : items_) {
        const QString key = QString::number(termin->Start.toMSecsSinceEpoch()) + QLatin1Char('|') +
                            QString::number(termin->Stop.toMSecsSinceEpoch()) + QLatin1Char('|') +
                            QString::number(termin->Subject.size()) + QLatin1Char('|') +
                            termin->Subject + termin->Location;
        if (seen.insert(key).second)
            kept.push_back(std::move(termin));
    }
    items_ = std::move(kept);
}

std::unique_ptr<TTermin> ItemToTermin(const ObjectRef &item) {
    std::unique_ptr<TTermin> termin;
    try {
        termin = std::make_unique<TTermin>();
    } catch (const std::bad_alloc &) {
        throw std::runtime_error(QStringLiteral("Speicherüberlauf").toStdString());
    }
    termin->Start = item->Get(QStringLiteral("Start")).ToDateTime();
    termin->Stop = item->Get(QStringLiteral("End")).ToDateTime();
    termin->Subject = item->Get(QStringLiteral("Subject")).ToText();
    termin->Location = item->Get(QStringLiteral("Location")).ToText();
    termin->AllDayEvent = item->Get(QStringLiteral("AllDayEvent")).ToInt() != 0;
    return termin;
}

int CompareTerminStart(const TTermin &first, const TTermin &second) {
    if (first.Start < second.Start)
        return -1;
    return first.Start == second.Start ? 0 : 1;
}

QString TerminLine(const TTermin &termin) {
    const QString d = DateTimeText(termin.Start);
    QString line = d.left(11);
    if (!termin.AllDayEvent)
        line += QLatin1Char('@') + d.mid(11, 16);
    line += QLatin1Char(' ') + termin.Subject;
    if (!termin.Location.isEmpty())
        line = TrimControl(line) + QStringLiteral(", ") + termin.Location;
    if (!termin.AllDayEvent) {
        const qint64 msecs = std::abs(WallClockMsecs(termin.Stop) - WallClockMsecs(termin.Start));
        line = TrimControl(line) + QStringLiteral(", Dauer: ") + QString::number(msecs / 60000) +
               QStringLiteral(" min");
    }
    return line;
}

void ReadOutlookAppointments(QStringList &list, const QDate &today, QStringList *skippedFiles) {
    TTerminList termine(today);
    const QDateTime von(today.addDays(-1), QTime(0, 0));
    const QDateTime bis(today.addDays(3), QTime(0, 0));
    if (termine.ReadOutlook(von, bis) >= 1) {
        for (int i = 0; i < termine.Count(); ++i)
            list << TerminLine(termine.GetItems(i));
    }
    if (skippedFiles)
        *skippedFiles << termine.SkippedFiles();
}

} // namespace wfw
