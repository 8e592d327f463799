// Date-time values of a calendar file turned into the local wall-clock time.
#pragma once

#include "sources/IcsEvents.h"

#include <QDateTime>
#include <QHash>
#include <QTimeZone>
#include <optional>

namespace wfw {

// One start, end or until value. wall is the local date and time of day as a zone-free
// value (kept in UTC so that adding days and comparing is plain arithmetic); the moment
// itself is wall's source: date and time in sourceZone.
struct IcsTime {
    QDateTime wall;
    bool dateOnly = false;
    QDate sourceDate;
    QTime sourceTime;
    QTimeZone sourceZone;

    // The moment as an absolute time, for durations.
    QDateTime Moment() const { return QDateTime(sourceDate, sourceTime, sourceZone); }
};

// Converts values to local time, looking each TZID up once.
class IcsTimeConverter {
  public:
    explicit IcsTimeConverter(QTimeZone localZone);

    // "…Z" is UTC; a TZID names an IANA zone or a Windows zone (an unknown one counts as
    // local time); anything else is local time as it stands. Eight digits without a time,
    // or VALUE=DATE, give the day at 00:00. Seconds are dropped. Nothing when the value
    // gives no valid date and time.
    std::optional<IcsTime> Convert(const IcsProperty &property);

  private:
    QTimeZone ZoneOf(const QString &tzid);

    QTimeZone localZone_;
    QHash<QString, QTimeZone> zones_;
};

// The value of a parameter (";TZID=Europe/Berlin;VALUE=DATE") by its name, any case,
// without quotes; empty when absent.
QString IcsParameter(QStringView parameters, QLatin1StringView name);

// A zone-free date and time (see IcsTime::wall).
inline QDateTime WallTime(const QDate &date, const QTime &time = QTime(0, 0)) {
    return QDateTime(date, time, Qt::UTC);
}

} // namespace wfw
