// SPDX-License-Identifier: GPL-3.0-or-later
// The birthday list file and the appointment list file in the program folder.
#pragma once

#include "common/ReminderSpan.h"
#include "common/TextFile.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <optional>
#include <vector>

namespace wfw {

inline const QString kBirthdayFileName = QStringLiteral("Wiegenfestwacht.dat");
inline const QString kAppointmentFileName = QStringLiteral("Termine.dat");

// A birthday file line that is an entry: not blank, not beginning with ";".
bool IsBirthdayEntry(QStringView line);
QStringList BirthdayEntries(const QStringList &fileLines);

// The days a birthday reminder speaks of, by day and month; 29 February is among them
// when 1 March of a year without it is.
class BirthdayDays {
  public:
    // A day whose birthdays remind whatever the birth year.
    void Add(const QDate &date);
    // A day whose birthdays are announced only at a round age: for those born in one of the
    // years.
    void AddRoundDay(const QDate &date, const std::vector<int> &birthYears);
    bool Holds(int day, int month) const {
        return days_.test(day * 13 + month) || roundDays_.test(day * 13 + month);
    }
    // Whether a birthday file line can remind on one of the days: an entry whose day and
    // month fall on one of them (on a round-age day only with one of its birth years), or
    // one too short to hold both (it matches by its beginning).
    bool MayRemind(QStringView line) const;

  private:
    std::bitset<32 * 13> days_;      // by day * 13 + month
    std::bitset<32 * 13> roundDays_; // likewise
    std::array<std::vector<int>, 32 * 13> roundYears_;
};

// The occurrence of an appointment's day and month nearest to today: in the year before,
// this one or the next, whichever lies from three days ago to three days ahead; else in
// the current year. 29 February falls on 1 March in a year without it unless the entry
// is a one-time one. Nothing when the day and month form no date.
std::optional<QDate> AppointmentOccurrence(QStringView dayMonthDot, bool oneTime,
                                           const QDate &today);

// The days from yesterday to three days ahead, for which appointment lines are read.
class AppointmentWindow {
  public:
    explicit AppointmentWindow(const QDate &today);
    // Whether the line's day and month, with the entry's year left aside, fall on one of
    // the days (comment and blank lines never do).
    bool Contains(QStringView line) const;

  private:
    struct Day {
        int day;
        int month;
        bool takesLeapDay; // 1 March of a year without 29 February
    };
    std::array<Day, kAppointmentDays.last - kAppointmentDays.first + 1> days_;
};
QStringList DueAppointmentEntries(const QStringList &fileLines, const QDate &today);

// A one-time entry ("@") whose full date lies two or more days before today.
bool IsExpiredOneTime(QStringView line, const QDate &today);
// The lines left after the purge.
QStringList PurgeLines(const QStringList &fileLines, const QDate &today);

// Appends the entries of programDir + "Wiegenfestwacht.dat" to records.
void ReadBirthdayFile(const QString &programDir, QStringList &records);
// Appends only those that can remind on the days; the others are never decoded.
void ReadBirthdayFile(const QString &programDir, const BirthdayDays &days, QStringList &records);

// What the run's reading of the appointment file saw, for the purge after the run: which
// file it read, and whether that has anything to purge.
struct AppointmentFileSeen {
    FileIdentity file;
    QByteArray target; // the file's name, a link the user made resolved; empty: not read
    bool needsPurge = false;
};
// Appends the due entries of programDir + "Termine.dat" to records, after repairing a
// purge that a crash cut short. seen, when given, learns what the purge needs to know.
void ReadAppointmentFile(const QString &programDir, const QDate &today, QStringList &records,
                         AppointmentFileSeen *seen = nullptr);
// Rewrites programDir + "Termine.dat" in place without its expired one-time entries. The
// lines that stay keep their bytes; their line ends become CR LF (unless that would make
// the file longer than it was: then each keeps its own). A file without expired entries is
// left alone, unless its last line lacks its line break. With what the run saw, only the
// file it read is purged, and only when it had something to purge; without, it is read
// here.
void PurgeExpiredAppointments(const QString &programDir, const QDate &today,
                              const AppointmentFileSeen *seen = nullptr);

} // namespace wfw
