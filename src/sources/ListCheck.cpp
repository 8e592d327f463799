// SPDX-License-Identifier: GPL-3.0-or-later
// The check of the list files: each line that looks like an entry but never reminds, or reminds
// garbled.
#include "sources/ListCheck.h"

#include "common/DateHelpers.h"
#include "common/RecordLine.h"
#include "common/TextFile.h"
#include "common/TextHelpers.h"
#include "sources/ListFiles.h"

#include <QRegularExpression>
#include <algorithm>

namespace wfw {
namespace {

// A leap year: every day and month that any year has is a date in it.
constexpr int kLeapYear = 2000;

bool IsBlankOrTab(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool IsCalendarDay(int day, int month) {
    return QDate::isValid(kLeapYear, month, day);
}

// A line shorter than "DD.MM" matches every day whose date text begins with it.
bool BeginsSomeDateText(QStringView line) {
    for (QDate date(kLeapYear, 1, 1); date.year() == kLeapYear; date = date.addDays(1)) {
        if (FormatDateDMY(date).startsWith(line))
            return true;
    }
    return false;
}

// Whether the birthday rules can ever match the line to a day: by its day and month, or,
// shorter than those, by its beginning.
bool BirthdayMatchesSomeDay(QStringView line) {
    const RecordLine record(line);
    if (!record.HoldsDayMonth())
        return BeginsSomeDateText(line);
    const std::optional<std::pair<int, int>> dayMonth = record.DayMonth();
    return dayMonth && IsCalendarDay(dayMonth->first, dayMonth->second);
}

// Whether the appointment file's reading ever keeps the line: its "DD.MM." forms a date in
// some year.
bool AppointmentMatchesSomeDay(QStringView trimmed) {
    return PlaceDayMonth(RecordLine(trimmed).DayMonthDot(), kLeapYear, false).has_value();
}

bool HasFourDigitYear(QStringView line) {
    const RecordLine record(line);
    return !record.DayMonthDot().isEmpty() && record.YearText().size() == 4 &&
           DigitsValue(record.YearText()) >= 0;
}

bool MissesBlankAfterDate(QStringView line) {
    return line.size() > 10 && !IsBlankOrTab(line.at(10));
}

bool BeginsWithDigit(QStringView line) {
    return !line.isEmpty() && line.at(0) >= QLatin1Char('0') && line.at(0) <= QLatin1Char('9');
}

// A date somewhere in the text: "1.5.", "14.12.80", "14.12.1980".
bool HoldsDate(QStringView text) {
    static const QRegularExpression date(QStringLiteral("(?<![0-9])[0-9]{1,2}\\.[0-9]{1,2}\\."));
    return text.contains(QLatin1Char('.')) && date.match(text).hasMatch();
}

// A comment with a whole entry glued to its text: "; eigene Einträge stehen24.12.0000 Weihnachten".
// A date after a blank or the ";" itself is a commented-out entry or a date in the words.
bool HasEntryGlued(QStringView comment) {
    static const QRegularExpression glued(
        QStringLiteral("[^\\s;0-9]([0-9]{2}\\.[0-9]{2}\\.)[0-9]{4} \\S"));
    if (!comment.contains(QLatin1Char('.')))
        return false;
    for (auto it = glued.globalMatch(comment); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (PlaceDayMonth(match.capturedView(1), kLeapYear, false))
            return true;
    }
    return false;
}

// Why a line that is no reminder never reminds; nothing for a line that looks like no entry.
std::optional<FindingReason> WhyNever(QStringView line,
                                      const std::optional<std::pair<int, int>> &dayMonth) {
    if (dayMonth && !IsCalendarDay(dayMonth->first, dayMonth->second))
        return FindingReason::ImpossibleDate;
    if (BeginsWithDigit(line))
        return FindingReason::UnreadableDate;
    if (HoldsDate(line))
        return FindingReason::DateNotAtStart;
    return std::nullopt;
}

std::optional<FindingReason> CheckBirthdayLine(QStringView line) {
    const QStringView trimmed = TrimControlView(line);
    if (trimmed.isEmpty())
        return std::nullopt;
    // A comment, or one behind blanks, which the reading hands on but which matches no day.
    if (trimmed.startsWith(QLatin1Char(';')))
        return HasEntryGlued(trimmed) ? std::optional(FindingReason::GluedToComment) : std::nullopt;
    const RecordLine record(line);
    if (!BirthdayMatchesSomeDay(line)) {
        return WhyNever(line, record.DayMonth());
    }
    if (!record.HoldsDayMonth())
        return FindingReason::VagueDate;
    if (!HasFourDigitYear(line))
        return FindingReason::YearNotFourDigits;
    if (MissesBlankAfterDate(line))
        return FindingReason::MissingBlank;
    if (TrimControlView(record.Text()).isEmpty())
        return FindingReason::MissingName;
    return std::nullopt;
}

std::optional<FindingReason> CheckAppointmentLine(QStringView line) {
    const QStringView trimmed = TrimControlView(line);
    if (trimmed.isEmpty())
        return std::nullopt;
    if (trimmed.startsWith(QLatin1Char(';')))
        return HasEntryGlued(trimmed) ? std::optional(FindingReason::GluedToComment) : std::nullopt;
    const RecordLine record(trimmed);
    if (!AppointmentMatchesSomeDay(trimmed)) {
        // Without the dot after the month the reading sees no date at all.
        return WhyNever(trimmed, record.DayMonthDot().isEmpty() ? std::nullopt : record.DayMonth());
    }
    // An entry behind blanks is read as the entry itself.
    if (!HasFourDigitYear(trimmed))
        return FindingReason::YearNotFourDigits;
    if (MissesBlankAfterDate(trimmed))
        return FindingReason::MissingBlank;
    QStringView text = record.Text();
    if (text.startsWith(QLatin1Char('@')))
        text = text.sliced(1);
    if (TrimControlView(text).isEmpty())
        return FindingReason::MissingText;
    return std::nullopt;
}

} // namespace

bool NeverReminds(FindingReason reason) {
    switch (reason) {
    case FindingReason::ImpossibleDate:
    case FindingReason::UnreadableDate:
    case FindingReason::DateNotAtStart:
    case FindingReason::GluedToComment:
    case FindingReason::BirthdayUnreadable:
    case FindingReason::EventLeftOut:
        return true;
    case FindingReason::YearNotFourDigits:
    case FindingReason::MissingBlank:
    case FindingReason::MissingName:
    case FindingReason::MissingText:
    case FindingReason::VagueDate:
        return false;
    }
    return false;
}

QString FindingReasonText(FindingReason reason) {
    switch (reason) {
    case FindingReason::ImpossibleDate:
        return QStringLiteral("Datum gibt es nicht");
    case FindingReason::UnreadableDate:
        return QStringLiteral("Datum nicht lesbar (TT.MM.JJJJ am Zeilenanfang)");
    case FindingReason::DateNotAtStart:
        return QStringLiteral("Datum steht nicht am Zeilenanfang, kein Eintrag");
    case FindingReason::GluedToComment:
        return QStringLiteral("Text an einen Kommentar angehängt");
    case FindingReason::BirthdayUnreadable:
        return QStringLiteral("Geburtstag nicht lesbar");
    case FindingReason::EventLeftOut:
        return QStringLiteral("Wiederholungen zu aufwendig, übergangen");
    case FindingReason::YearNotFourDigits:
        return QStringLiteral("Jahr nicht vierstellig, wird verstümmelt erinnert");
    case FindingReason::MissingBlank:
        return QStringLiteral("Leerzeichen nach dem Datum fehlt, wird verstümmelt erinnert");
    case FindingReason::MissingName:
        return QStringLiteral("Name fehlt");
    case FindingReason::MissingText:
        return QStringLiteral("Text fehlt");
    case FindingReason::VagueDate:
        return QStringLiteral("Datum unvollständig, wird an mehreren Tagen erinnert");
    }
    return {};
}

std::vector<ListFinding> CheckListLines(const QStringList &lines, ListKind kind,
                                        const QString &file) {
    std::vector<ListFinding> findings;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const std::optional<FindingReason> reason =
            kind == ListKind::Birthdays ? CheckBirthdayLine(line) : CheckAppointmentLine(line);
        if (reason)
            findings.push_back({file, i + 1, line, *reason});
    }
    return findings;
}

std::vector<ListFinding> CheckListFile(const QString &path, ListKind kind) {
    return CheckListLines(ReadTextLines(path), kind, path);
}

QString FindingText(const ListFinding &finding) {
    const QString where = finding.line > 0
                              ? finding.file + QLatin1Char(':') + QString::number(finding.line)
                              : finding.file;
    // A line's control characters would cut the finding or switch a terminal.
    return where + QStringLiteral(": ") + FindingReasonText(finding.reason) + QStringLiteral(": ") +
           ShowControlsAsSigns(finding.text);
}

QString FindingsSummary(const std::vector<ListFinding> &findings) {
    if (findings.empty())
        return {};
    const qsizetype count = qsizetype(findings.size());
    const bool allNever = std::all_of(findings.begin(), findings.end(),
                                      [](const ListFinding &f) { return NeverReminds(f.reason); });
    const QString how = allNever ? QStringLiteral("nie") : QStringLiteral("nie oder falsch");
    return count == 1 ? QStringLiteral("1 Eintrag wird %1 erinnert – Listen prüfen").arg(how)
                      : QStringLiteral("%1 Einträge werden %2 erinnert – Listen prüfen")
                            .arg(count)
                            .arg(how);
}

} // namespace wfw
