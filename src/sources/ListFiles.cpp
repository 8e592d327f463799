// SPDX-License-Identifier: GPL-3.0-or-later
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

void BirthdayDays::AddRoundDay(const QDate &date, const std::vector<int> &birthYears) {
    std::vector<int> keys{date.day() * 13 + date.month()};
    if (date.month() == 3 && date.day() == 1 && !QDate::isLeapYear(date.year()))
        keys.push_back(29 * 13 + 2);
    for (const int key : keys) {
        roundDays_.set(key);
        roundYears_[key].insert(roundYears_[key].end(), birthYears.begin(), birthYears.end());
    }
}

bool BirthdayDays::MayRemind(QStringView line) const {
    const RecordLine record(line);
    // A line that begins with its day and month is an entry: it is judged by them alone.
    if (!record.HoldsDayMonth())
        return IsBirthdayEntry(line);
    const std::optional<std::pair<int, int>> dayMonth = record.DayMonth();
    if (!dayMonth || dayMonth->first > 31 || dayMonth->second > 12)
        return false;
    const int key = dayMonth->first * 13 + dayMonth->second;
    if (days_.test(key))
        return true;
    // Most lines of a long list fall on a round-age day with another age: not kept.
    const std::vector<int> &years = roundYears_[key];
    return roundDays_.test(key) &&
           std::find(years.begin(), years.end(), record.LeadingYear()) != years.end();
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

namespace {

// Streams the lines of a list file that keep accepts to fn; what fn gathered into records is
// dropped again when the file turns out to be in another encoding.
template <typename Keep, typename Fn>
TextFileForm StreamListFile(const OpenedFile &file, const QString &path, QStringList &records,
                            Keep &&keep, Fn &&fn) {
    const qsizetype before = records.size();
    TextFileStream stream(file.Descriptor(), path);
    ForEachStreamedLineWhere(stream, keep, fn, [&] { records.resize(before); });
    return stream.Form();
}

} // namespace

void ReadBirthdayFile(const QString &programDir, QStringList &records) {
    const QString path = programDir + kBirthdayFileName;
    StreamListFile(
        OpenedFile(path), path, records, [](QStringView) { return true; },
        [&records](const TextLine &line) {
            if (IsBirthdayEntry(line.text))
                records.append(line.text.toString());
        });
}

void ReadBirthdayFile(const QString &programDir, const BirthdayDays &days, QStringList &records) {
    const QString path = programDir + kBirthdayFileName;
    StreamListFile(
        OpenedFile(path), path, records, [&days](QStringView line) { return days.MayRemind(line); },
        [&records](const TextLine &line) { records.append(line.text.toString()); });
}

void ReadAppointmentFile(const QString &programDir, const QDate &today, QStringList &records,
                         AppointmentFileSeen *seen) {
    const QString path = programDir + kAppointmentFileName;
    RepairCutRewrite(path);
    const OpenedFile file(path);
    const AppointmentWindow window(today);
    bool expired = false;
    const TextFileForm form = StreamListFile(
        file, path, records,
        [&](QStringView line) { return window.Contains(line) || IsExpiredOneTime(line, today); },
        [&](const TextLine &line) {
            if (window.Contains(line.text))
                records.append(line.text.toString());
            expired = expired || IsExpiredOneTime(line.text, today);
        });
    if (seen) {
        seen->file = file.Identity();
        seen->target = file.Target();
        seen->needsPurge =
            expired || (form.hasText && !form.endsWithLineBreak && form.dangling.isEmpty());
    }
}

namespace {

// Hands the file without its expired one-time entries to sink(QByteArrayView), piece by
// piece, and returns its size. The lines that stay keep their bytes and get CR LF as their
// line ends, or keep their own (ownLineBreaks). Bytes that make no whole code unit stay
// where they are, at the end, and no line break is put before them that was not there.
template <typename Sink>
qint64 StreamPurged(TextFileStream &stream, const QDate &today, bool ownLineBreaks, Sink &&sink,
                    bool &anyExpired) {
    qint64 size = 0;
    anyExpired = false;
    bool started = false;
    QByteArray lineEnd;
    QByteArray pendingBreak; // of the last line kept, put once another line follows
    std::optional<LineDecoder> decoder;
    const auto put = [&](QByteArrayView bytes) {
        size += bytes.size();
        sink(bytes);
    };
    const auto start = [&] {
        started = true;
        const TextFileForm &form = stream.Form();
        lineEnd = *EncodeText(QStringLiteral("\r\n"), form.encoding);
        decoder.emplace(form.encoding);
        if (form.hasByteOrderMark)
            put(ByteOrderMark(form.encoding));
    };
    bool restarted = false;
    while (const std::optional<QByteArrayView> piece = stream.Next(restarted)) {
        if (restarted) {
            size = 0;
            anyExpired = false;
            pendingBreak.clear();
            started = false;
        }
        if (!started)
            start();
        ForEachRawLineIn(
            *piece, stream.Form().encoding, [&](QByteArrayView raw, QByteArrayView lineBreak) {
                // "@" has a byte of its own in every encoding read.
                if (raw.contains('@') && IsExpiredOneTime(decoder->Decode(raw), today)) {
                    anyExpired = true;
                    return;
                }
                put(pendingBreak);
                put(raw);
                pendingBreak =
                    ownLineBreaks && !lineBreak.isEmpty() ? lineBreak.toByteArray() : lineEnd;
            });
    }
    if (!started)
        start();
    const TextFileForm &form = stream.Form();
    if (form.dangling.isEmpty() || form.endsWithLineBreak)
        put(pendingBreak);
    put(form.dangling);
    return size;
}

} // namespace

void PurgeExpiredAppointments(const QString &programDir, const QDate &today,
                              const AppointmentFileSeen *seen) {
    const QString path = programDir + kAppointmentFileName;
    AppointmentFileSeen own;
    if (!seen || seen->target.isEmpty()) {
        if (!IsRegularFile(path))
            return;
        QStringList due;
        ReadAppointmentFile(programDir, today, due, &own);
        seen = &own;
    }
    // A file with nothing to purge is not touched. (A line appended since it was read is
    // purged by a later run.)
    if (!seen->needsPurge)
        return;
    // The window's saves wait for the lock; a program that takes none (an editor, a second
    // login appending a line) keeps writing into the same file.
    InPlaceRewrite rewrite(path, seen->target, seen->file);
    // Under the lock the file as it stands now decides.
    TextFileStream now(rewrite.Descriptor(), path, 0, rewrite.Size());
    bool expired = false;
    const qint64 normalized = StreamPurged(
        now, today, false, [](QByteArrayView) {}, expired);
    const TextFileForm form = now.Form();
    if (!expired) {
        if (form.hasText && !form.endsWithLineBreak && form.dangling.isEmpty())
            rewrite.AppendIfUnchanged(*EncodeText(QStringLiteral("\r\n"), form.encoding));
        return;
    }
    // Lines that end in a lone LF or CR would grow by CR LF; where the file would then
    // outgrow itself, they keep their own line ends, so that the rewrite stays inside it.
    const bool ownLineBreaks = normalized > rewrite.Size();
    rewrite.SaveRecoveryCopy();
    TextFileStream old(rewrite.RecoveryCopy(), path, InPlaceRewrite::RecoveryOffset(),
                       rewrite.Size(), &form);
    StreamPurged(
        old, today, ownLineBreaks, [&rewrite](QByteArrayView bytes) { rewrite.Write(bytes); },
        expired);
    rewrite.Finish();
}

} // namespace wfw
