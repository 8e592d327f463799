// The birthday list file and the appointment list file in the program folder.
#include "sources/ListFiles.h"

#include "common/DateHelpers.h"
#include "common/TextHelpers.h"

#include <QFileInfo>
#include <algorithm>

namespace wfw {
namespace {

bool IsOneTime(QStringView trimmed) {
    return trimmed.size() >= 12 && trimmed.at(11) == QLatin1Char('@');
}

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

std::optional<QDate> AppointmentOccurrence(QStringView dayMonthDot, bool oneTime,
                                           const QDate &today) {
    const int year = today.year();
    for (int candidate : {year, year - 1, year + 1}) {
        const std::optional<QDate> date = PlaceDayMonth(dayMonthDot, candidate, !oneTime);
        if (date && std::abs(today.daysTo(*date)) <= 3)
            return date;
    }
    return PlaceDayMonth(dayMonthDot, year, !oneTime);
}

AppointmentWindow::AppointmentWindow(const QDate &today) {
    for (int i = 0; i < int(days_.size()); ++i) {
        const QDate date = today.addDays(i - 1);
        days_[i] = {date.day(), date.month(),
                    date.month() == 3 && date.day() == 1 && !QDate::isLeapYear(date.year())};
    }
}

bool AppointmentWindow::Contains(QStringView line) const {
    const QStringView trimmed = TrimControlView(line);
    if (trimmed.size() < 6 || trimmed.at(5) != QLatin1Char('.'))
        return false;
    const std::optional<std::pair<int, int>> dayMonth = ReadDayMonth(trimmed);
    if (!dayMonth)
        return false;
    const int day = dayMonth->first;
    const int month = dayMonth->second;
    // 29 February of a recurring entry falls on 1 March in a year without it.
    const bool leapDay = day == 29 && month == 2 && !IsOneTime(trimmed);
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
    if (IsCommentOrBlank(trimmed) || !IsOneTime(trimmed))
        return false;
    const std::optional<QDate> date = ParseDateDMY(trimmed.left(10));
    return date && today.daysTo(*date) < -1;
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

void ReadAppointmentFile(const QString &programDir, const QDate &today, QStringList &records) {
    const AppointmentWindow window(today);
    ReadTextFile(programDir + kAppointmentFileName).ForEachLine([&](const TextLine &line) {
        if (window.Contains(line.text))
            records.append(line.text.toString());
    });
}

void PurgeExpiredAppointments(const QString &programDir, const QDate &today) {
    const QString path = programDir + kAppointmentFileName;
    if (!QFileInfo::exists(path))
        return;
    const TextFileContent content = ReadTextFile(path);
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
    if (!anyExpired) {
        // Nothing expired: the file stays as it is, only a last line gets its line break.
        const bool brokenUtf16 = lineEnd.size() == 4 && content.Body().size() % 2 != 0;
        if (lines == 0 || content.endsWithLineBreak || brokenUtf16)
            return;
        kept = content.rawBytes + lineEnd;
    }
    WriteFileAtomic(path, kept);
}

} // namespace wfw
