// SPDX-License-Identifier: GPL-3.0-or-later
// Appointment record lines -> labelled reminder lines, sorted and without duplicates.
#include "reminder/AppointmentRules.h"

#include "common/DateHelpers.h"
#include "common/GermanOrder.h"
#include "common/RecordLine.h"
#include "common/ReminderSpan.h"
#include "common/TextHelpers.h"
#include "reminder/DayWords.h"
#include "reminder/ReminderTexts.h"
#include "sources/ListFiles.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace wfw {
namespace {

// The label of an occurrence d days from today; nothing when that day gives no line. A day
// without a day word has an empty label.
std::optional<QString> DayLabel(qint64 d, const QDate &today) {
    if (!kNamedDays.Contains(d))
        return QString();
    const std::optional<QString> word = DayWord(d, today);
    return word ? std::optional(*word + QStringLiteral(": ")) : std::nullopt;
}

// The count of an anniversary: empty for "0000", the occurrence's own year or a later one,
// or a year that is no number.
QString AnniversarySuffix(const QString &yearText, int occurrenceYear) {
    if (yearText == QLatin1String("0000"))
        return {};
    const int year = yearText.size() == 4 ? DigitsValue(yearText) : -1;
    if (year < 0)
        return {};
    // In its own year, or in a year before it came, there is nothing to count yet (never
    // "-5. Jahrestag").
    if (year >= occurrenceYear)
        return {};
    return reminder_texts::kAnniversary.arg(occurrenceYear - year);
}

} // namespace

QStringList BuildAppointmentReminders(QStringList records, const QDate &today) {
    QStringList lines;
    lines.reserve(records.size());
    for (QString &entry : records) {
        // Each record goes once it is read: a long list's records and reminders are not all
        // held at once.
        const QString record = std::exchange(entry, QString());
        // The list file's reading takes an entry behind blanks by its trimmed line.
        const RecordLine line(TrimControlView(record));
        QString text = line.Text().toString();
        const bool oneTime = line.IsOneTime();
        const std::optional<QDate> date = AppointmentOccurrence(line.DayMonthDot(), oneTime, today);
        if (oneTime)
            text.remove(0, 1);
        else if (!text.isEmpty()) // an entry without text gets its label alone
            text +=
                AnniversarySuffix(line.YearText().toString(), date ? date->year() : today.year());
        // An undated entry counts as day 0 of the calendar: far outside every label.
        const qint64 distance = today.daysTo(date.value_or(QDate(1899, 12, 30)));
        const std::optional<QString> label = DayLabel(distance, today);
        if (!label)
            continue;
        const QString reminder = TrimControl(*label + text);
        if (!reminder.isEmpty())
            lines.append(reminder);
    }

    GermanOrder order;
    std::stable_sort(lines.begin(), lines.end(), [&order](const QString &a, const QString &b) {
        return order.Compare(a, b) < 0;
    });
    const auto end =
        std::unique(lines.begin(), lines.end(), [&order](const QString &a, const QString &b) {
            return order.Compare(a, b) == 0;
        });
    lines.erase(end, lines.end());
    return lines;
}

} // namespace wfw
