// Birthdays and appointments from a calendar file in iCalendar form, as record lines.
#include "sources/IcsReader.h"

#include "common/DateHelpers.h"
#include "common/TextHelpers.h"
#include "sources/IcsEvents.h"
#include "sources/IcsRecurrence.h"
#include "sources/IcsText.h"
#include "sources/IcsTime.h"

namespace wfw {
namespace {

const QString kBirthdayPrefix = QStringLiteral("Geburtstag von");

// The time of day of a positive number of seconds as HH:MM: whole days are dropped.
QString DurationText(qint64 seconds) {
    const qint64 ofDay = seconds % (24 * 3600);
    return QStringLiteral("%1:%2")
        .arg(ofDay / 3600, 2, 10, QLatin1Char('0'))
        .arg(ofDay / 60 % 60, 2, 10, QLatin1Char('0'));
}

// The days an appointment is reminded of: from yesterday 00:00 to the third day ahead
// at 00:00, both included (zone-free wall-clock values).
struct Window {
    QDateTime lower;
    QDateTime upper;
    bool Contains(const QDateTime &t) const { return lower <= t && t <= upper; }
};

QTimeZone ProcessZone() {
    const QTimeZone zone = QTimeZone::systemTimeZone();
    return zone.isValid() ? zone : QTimeZone::utc();
}

} // namespace

QStringList IcsBirthdayRecords(const QList<QStringView> &lines, const QTimeZone &localZone) {
    QStringList records;
    IcsTimeConverter converter(localZone);
    ScanIcsEvents(lines, [&](const IcsEvent &event) {
        if (!event.summary.startsWith(kBirthdayPrefix))
            return;
        const std::optional<IcsTime> start = converter.Convert(event.start);
        if (!start)
            return;
        const QString name = TextAfterLast(kBirthdayPrefix + QLatin1Char(' '), event.summary);
        records.append(DateText(start->wall.date()) + QStringLiteral("      ") + name);
    });
    return records;
}

QStringList IcsAppointmentRecords(const QList<QStringView> &lines, const QDate &today,
                                  const QTimeZone &localZone) {
    QStringList records;
    IcsTimeConverter converter(localZone);
    const Window window{WallTime(today.addDays(-1)), WallTime(today.addDays(3))};
    ScanIcsEvents(lines, [&](const IcsEvent &event) {
        if (event.summary.contains(QLatin1String("Geburtstag")))
            return;
        const std::optional<IcsTime> start = converter.Convert(event.start);
        if (!start)
            return;
        QDateTime wall = start->wall;

        QString frequency;
        if (!event.rrule.isEmpty()) {
            QString rest = event.rrule;
            QString first;
            CutToken(QStringLiteral(";"), rest, first);
            frequency = TextAfterLast(QStringLiteral("="), first);
            std::optional<QDate> lastDay; // UNTIL: the series ends with this local day
            const qsizetype until = rest.indexOf(QLatin1String("UNTIL="));
            if (until >= 0) {
                QString untilValue = rest.mid(until + 6);
                const qsizetype semicolon = untilValue.indexOf(QLatin1Char(';'));
                if (semicolon >= 0)
                    untilValue.truncate(semicolon);
                const std::optional<IcsTime> untilTime = converter.Convert({{}, untilValue});
                if (!untilTime)
                    return;
                lastDay = untilTime->wall.date();
            }
            const bool weekly = frequency == QLatin1String("WEEKLY");
            if ((weekly || frequency == QLatin1String("YEARLY")) && wall < window.lower) {
                wall = weekly ? MoveWeekly(wall, window.lower) : MoveYearly(wall, window.lower);
                if (lastDay && wall.date() > *lastDay)
                    return; // the series has ended before the window
            }
        }
        if (!window.Contains(wall))
            return;

        QString line = DateTimeText(wall);
        line.replace(6, 4, QStringLiteral("0000"));
        line += QLatin1Char(' ') + event.summary;
        if (!event.location.isEmpty())
            line = TrimControl(line) + QStringLiteral(", ") + event.location;
        if (frequency.isEmpty()) {
            const std::optional<IcsTime> end = converter.Convert(event.end);
            if (end && !end->dateOnly) {
                const qint64 seconds = start->Moment().secsTo(end->Moment());
                if (seconds > 0)
                    line = TrimControl(line) + QStringLiteral(", Dauer: ") + DurationText(seconds) +
                           QStringLiteral(" min");
            }
        }
        records.append(line);
    });
    return records;
}

QStringList IcsBirthdayRecords(const QStringList &lines, const QTimeZone &localZone) {
    return IcsBirthdayRecords(IcsLineViews(lines), localZone);
}

QStringList IcsAppointmentRecords(const QStringList &lines, const QDate &today,
                                  const QTimeZone &localZone) {
    return IcsAppointmentRecords(IcsLineViews(lines), today, localZone);
}

void ReadIcsBirthdays(const QString &fileName, QStringList &records) {
    const QString text = ReadIcsText(fileName);
    records += IcsBirthdayRecords(LineViews(text), ProcessZone());
}

void ReadIcsAppointments(const QString &fileName, const QDate &today, QStringList &records) {
    const QString text = ReadIcsText(fileName);
    records += IcsAppointmentRecords(LineViews(text), today, ProcessZone());
}

} // namespace wfw
