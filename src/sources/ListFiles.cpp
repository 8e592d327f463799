// The birthday list file and the appointment list file in the program folder.
#include "sources/ListFiles.h"

#include "common/DateHelpers.h"
#include "common/TextHelpers.h"

#include <QFileInfo>

namespace wfw {
namespace {

bool IsBlank(const QString &line) {
    for (QChar c : line) {
        if (c.unicode() > 0x20)
            return false;
    }
    return true;
}

bool IsOneTime(const QString &trimmed) {
    return trimmed.size() >= 12 && trimmed.at(11) == QLatin1Char('@');
}

} // namespace

QStringList BirthdayEntries(const QStringList &fileLines) {
    QStringList entries;
    entries.reserve(fileLines.size());
    for (const QString &line : fileLines) {
        if (!IsBlank(line) && !line.startsWith(QLatin1Char(';')))
            entries.append(line);
    }
    return entries;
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

QStringList DueAppointmentEntries(const QStringList &fileLines, const QDate &today) {
    QStringList entries;
    for (const QString &line : fileLines) {
        const QString trimmed = TrimControl(line);
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')))
            continue;
        const std::optional<QDate> date =
            AppointmentOccurrence(QStringView(trimmed).left(6), IsOneTime(trimmed), today);
        if (!date)
            continue;
        const qint64 distance = today.daysTo(*date);
        if (distance >= -1 && distance <= 3)
            entries.append(line);
    }
    return entries;
}

QStringList PurgeLines(const QStringList &fileLines, const QDate &today) {
    QStringList kept;
    kept.reserve(fileLines.size());
    for (const QString &line : fileLines) {
        const QString trimmed = TrimControl(line);
        bool expired = false;
        if (!trimmed.isEmpty() && !trimmed.startsWith(QLatin1Char(';')) && IsOneTime(trimmed)) {
            const std::optional<QDate> date = ParseDateDMY(QStringView(trimmed).left(10));
            expired = date && today.daysTo(*date) < -1;
        }
        if (!expired)
            kept.append(line);
    }
    return kept;
}

void ReadBirthdayFile(const QString &programDir, QStringList &records) {
    records.append(BirthdayEntries(ReadTextLines(programDir + kBirthdayFileName)));
}

void ReadAppointmentFile(const QString &programDir, const QDate &today, QStringList &records) {
    records.append(DueAppointmentEntries(ReadTextLines(programDir + kAppointmentFileName), today));
}

void PurgeExpiredAppointments(const QString &programDir, const QDate &today) {
    const QString path = programDir + kAppointmentFileName;
    if (!QFileInfo::exists(path))
        return;
    const TextFileContent content = ReadTextFile(path);
    const QStringList kept = PurgeLines(content.lines, today);
    QByteArray bytes;
    if (kept.size() == content.lines.size()) {
        // Nothing expired: the file stays as it is, only a last line gets its line break.
        const QByteArray &raw = content.rawBytes;
        const bool utf16 = content.encoding == TextEncoding::Utf16LE ||
                           content.encoding == TextEncoding::Utf16BE;
        // A UTF-16 file with a broken last code unit is left alone.
        if (content.lines.isEmpty() || content.endsWithLineBreak || (utf16 && raw.size() % 2))
            return;
        bytes = raw + EncodeLines({QString()}, content.encoding, false);
    } else {
        bytes = EncodeLines(kept, content.encoding, content.hasByteOrderMark);
    }
    WriteFileAtomic(path, bytes);
}

} // namespace wfw
