// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: any bytes as a calendar file through both calendar readers and through the
// store's reading of a calendar file.
#include "icalvcard/CalendarEvents.h"
#include "sources/IcsReader.h"

#include <QTimeZone>
#include <cstdint>
#include <cstdlib>

namespace {

// What every record line of the readers holds, whatever the file.
void CheckRecords(const QStringList &birthdays, const QStringList &appointments) {
    for (const QString &line : birthdays) {
        if (line.size() < 16 || line.at(2) != QLatin1Char('.') || line.at(5) != QLatin1Char('.') ||
            line.mid(10, 6) != QLatin1String("      "))
            std::abort();
    }
    for (const QString &line : appointments) {
        if (line.size() < 11 || line.mid(6, 4) != QLatin1String("0000"))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const QTimeZone berlin("Europe/Berlin");
    // The first two bytes move "today" around 14 December 2025 by up to about 90 years.
    QDate today(2025, 12, 14);
    if (size >= 2) {
        today = today.addDays(static_cast<int16_t>(data[0] | data[1] << 8));
        data += 2;
        size -= 2;
    }
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    CheckRecords(wfw::IcsBirthdayRecords(bytes, berlin),
                 wfw::IcsAppointmentRecords(bytes, today, berlin));
    // The store asks for the first occurrence within a year from yesterday.
    const QDateTime from(today.addDays(-1), QTime(0, 0), berlin);
    const wfw::CalendarSpan span{from, from.addYears(1)};
    for (const wfw::CalendarEvent &event : wfw::ReadCalendarEvents(bytes, berlin, span)) {
        if (!event.start.isValid() || (event.occurrence && (*event.occurrence < span.from ||
                                                            *event.occurrence >= span.before)))
            std::abort();
    }
    return 0;
}
