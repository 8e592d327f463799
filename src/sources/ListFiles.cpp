// The birthday list file and the appointment list file in the program folder.
#include "sources/ListFiles.h"

#include "common/DateHelpers.h"
#include "common/RecordLine.h"
#include "common/ReminderSpan.h"
#include "common/TextHelpers.h"

#include <QFileInfo>
#include <algorithm>

namespace wfw {
namespace {

bool IsCommentOrBlank(QStringView trimmed) {
    return trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';'));
}

template <typename Keep> QStringList Filter(const QStringList &lines, Keep keep) {
    QStringList kept;
    for (const QString &line : lines) {
        if (keep(line))
            kept.append(line);
    }
    return kept;
}

} // namespace

bool IsBirthdayEntry(QStringView line) {
    return !TrimControlView(line).isEmpty() && !line.startsWith(QLatin1Char(';'));
}

QStringList BirthdayEntries(const QStringList &fileLines) {
    return Filter(fileLines, [](const QString &line) { return IsBirthdayEntry(line); });
}

void BirthdayDays::Add(const QDate &date) {
    days_.set(date.day() * 13 + date.month());
    if (date.month() == 3 && date.day() == 1 && !QDate::isLeapYear(date.year()))
        days_.set(29 * 13 + 2);
}

bool BirthdayDays::MayRemind(QStringView line) const {
    if (!IsBirthdayEntry(line))
        return false;
    const RecordLine record(line);
    if (!record.HoldsDayMonth())
        return true;
    const std::optional<std::pair<int, int>> dayMonth = record.DayMonth();
    return dayMonth && dayMonth->first <= 31 && dayMonth->second <= 12 &&
           days_.test(dayMonth->first * 13 + dayMonth->second);
}

std::optional<QDate> AppointmentOccurrence(QStringView dayMonthDot, bool oneTime,
                                           const QDate &today) {
    const int year = today.year();
    for (int candidate : {year, year - 1, year + 1}) {
        const std::optional<QDate> date = PlaceDayMonth(dayMonthDot, candidate, !oneTime);
        if (date && kNamedDays.Contains(today.daysTo(*date)))
            return date;
    }
    return PlaceDayMonth(dayMonthDot, year, !oneTime);
}

AppointmentWindow::AppointmentWindow(const QDate &today) {
    for (int i = 0; i < int(days_.size()); ++i) {
        const QDate date = today.addDays(kAppointmentDays.first + i);
        days_[i] = {date.day(), date.month(),
                    date.month() == 3 && date.day() == 1 && !QDate::isLeapYear(date.year())};
    }
}

bool AppointmentWindow::Contains(QStringView line) const {
    const RecordLine record(TrimControlView(line));
    if (record.DayMonthDot().isEmpty())
        return false;
    const std::optional<std::pair<int, int>> dayMonth = record.DayMonth();
    if (!dayMonth)
        return false;
    const int day = dayMonth->first;
    const int month = dayMonth->second;
    // 29 February of a recurring entry falls on 1 March in a year without it.
    const bool leapDay = day == 29 && month == 2 && !record.IsOneTime();
    return std::any_of(days_.begin(), days_.end(), [&](const Day &d) {
        return (d.day == day && d.month == month) || (leapDay && d.takesLeapDay);
    });
}

QStringList DueAppointmentEntries(const QStringList &fileLines, const QDate &today) {
    const AppointmentWindow window(today);
    return Filter(fileLines, [&window](const QString &line) { return window.Contains(line); });
}

bool IsExpiredOneTime(QStringView line, const QDate &today) {
    const QStringView trimmed = TrimControlView(line);
    const RecordLine record(trimmed);
    if (IsCommentOrBlank(trimmed) || !record.IsOneTime())
        return false;
    const std::optional<QDate> date = ParseDateDMY(record.DateText());
    return date && today.daysTo(*date) < kAppointmentDays.first;
}

QStringList PurgeLines(const QStringList &fileLines, const QDate &today) {
    return Filter(fileLines,
                  [&today](const QString &line) { return !IsExpiredOneTime(line, today); });
}

void ReadBirthdayFile(const QString &programDir, QStringList &records) {
    ReadTextFile(programDir + kBirthdayFileName).ForEachLine([&records](const TextLine &line) {
        if (IsBirthdayEntry(line.text))
            records.append(line.text.toString());
    });
}

void ReadBirthdayFile(const QString &programDir, const BirthdayDays &days, QStringList &records) {
    ReadTextFile(programDir + kBirthdayFileName)
        .ForEachLineWhere(
            [&days](QStringView line) { return days.MayRemind(line); },
            [&records](const TextLine &line) { records.append(line.text.toString()); });
}

void ReadAppointmentFile(const QString &programDir, const QDate &today, QStringList &records) {
    const AppointmentWindow window(today);
    ReadTextFile(programDir + kAppointmentFileName)
        .ForEachLineWhere(
            [&window](QStringView line) { return window.Contains(line); },
            [&records](const TextLine &line) { records.append(line.text.toString()); });
}

namespace {

// The file without its expired one-time entries; nothing when it stays as it is. The lines
// that stay keep their bytes; only their line ends become CR LF.
std::optional<QByteArray> PurgedBytes(const TextFileContent &content, const QDate &today) {
    const QByteArray lineEnd = *EncodeText(QStringLiteral("\r\n"), content.encoding);
    QByteArray kept = content.rawBytes.left(content.BodyOffset());
    kept.reserve(content.rawBytes.size() + 64);
    bool anyExpired = false;
    qsizetype lines = 0;
    content.ForEachLine([&](const TextLine &line) {
        ++lines;
        if (IsExpiredOneTime(line.text, today)) {
            anyExpired = true;
            return;
        }
        kept += line.raw;
        kept += lineEnd;
    });
    // Bytes that make no whole code unit stay where they are, at the end, and no line break
    // is put after them.
    const QByteArrayView dangling = content.Dangling();
    if (!anyExpired) {
        // Nothing expired: the file stays as it is, only a last line gets its line break.
        if (lines == 0 || content.endsWithLineBreak || !dangling.isEmpty())
            return std::nullopt;
        return content.rawBytes + lineEnd;
    }
    if (!dangling.isEmpty()) {
        // The last line ran up to the dangling bytes: no line break was there.
        if (!content.endsWithLineBreak && lines > 0 && kept.endsWith(lineEnd))
            kept.chop(lineEnd.size());
        kept += dangling;
    }
    return kept;
}

// Whether the purge has work: an expired entry, or a last line without its line break. Only
// the lines that may be expired are decoded.
bool NeedsPurge(const TextFileContent &content, const QDate &today) {
    if (!content.endsWithLineBreak && content.Dangling().isEmpty() && !content.Units().isEmpty())
        return true;
    bool expired = false;
    content.ForEachLineWhere([&today](QStringView line) { return IsExpiredOneTime(line, today); },
                             [&expired](const TextLine &) { expired = true; });
    return expired;
}

// How often the purge starts again when another program changes the file meanwhile.
constexpr int kPurgeAttempts = 5;

} // namespace

void PurgeExpiredAppointments(const QString &programDir, const QDate &today) {
    const QString path = programDir + kAppointmentFileName;
    // A first look without the lock: a file with nothing to purge is not touched. (A line
    // appended meanwhile is purged by a later run.)
    if (!IsRegularFile(path) || !NeedsPurge(ReadTextFile(path), today))
        return;
    for (int attempt = 0; attempt < kPurgeAttempts; ++attempt) {
        // The window's saves wait for this lock; a program that takes no lock (an editor,
        // a second login appending a line) is seen by the second look before the rename.
        const FileLock lock(path);
        if (!IsRegularFile(path))
            return;
        const TextFileContent content = ReadTextFile(path);
        const std::optional<QByteArray> purged = PurgedBytes(content, today);
        if (!purged)
            return;
        // The second look keeps the file open, so that a line another program appends in the
        // moment between it and the rename still reaches the new file.
        std::optional<FileLook> look;
        const auto unchanged = [&] {
            look.emplace(path);
            return look->Holds(content.rawBytes);
        };
        if (WriteFileAtomic(path, *purged, unchanged)) {
            qsizetype carried = content.rawBytes.size();
            for (int round = 0; round < kPurgeAttempts; ++round) {
                const QByteArray appended = look->BytesFrom(carried);
                if (appended.isEmpty())
                    break;
                AppendToFile(path, appended);
                carried += appended.size();
            }
            return;
        }
    }
    throw FileError(QStringLiteral("Die Datei %1 wird gerade von einem anderen Programm "
                                   "geändert; abgelaufene Termine bleiben diesmal stehen.")
                        .arg(path)
                        .toStdString());
}

} // namespace wfw
