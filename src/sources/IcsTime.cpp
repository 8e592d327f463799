// Date-time values of a calendar file turned into the local wall-clock time.
#include "sources/IcsTime.h"

#include "common/TextHelpers.h"

#include <utility>

namespace wfw {
namespace {} // namespace

// The text begins with ";", as in ";TZID=Europe/Berlin", so the first part is empty and is passed
// over for want of a "=". The first parameter of that name wins; without one the result is empty.
QString IcsParameter(QStringView parameters, QLatin1StringView name) {
    qsizetype i = 0;
    const qsizetype size = parameters.size();
    while (i < size) {
        // One parameter runs up to the next ";" outside double quotes.
        const qsizetype begin = i;
        bool quoted = false;
        while (i < size && (quoted || parameters.at(i) != QLatin1Char(';'))) {
            if (parameters.at(i) == QLatin1Char('"'))
                quoted = !quoted;
            // A quote mark left open takes in the rest of the text as one parameter.
            ++i;
        }
        const QStringView part = parameters.mid(begin, i - begin);
        // Steps over the ";"; without it the next part would be empty at the same place and the
        // loop would not end.
        ++i;
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        if (equals < 0 || part.left(equals).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        QStringView value = part.mid(equals + 1).trimmed();
        // The length check keeps a lone quote mark, first and last character at once, from being
        // stripped.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) &&
            value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        return value.toString();
    }
    return {};
}

IcsTimeConverter::IcsTimeConverter(QTimeZone localZone) : localZone_(std::move(localZone)) {}

// An invalid zone as the result means that the time is taken as local. That answer is kept in
// zones_ too, so an unknown name is looked up only once.
QTimeZone IcsTimeConverter::ZoneOf(const QString &tzid) {
    const auto known = zones_.constFind(tzid);
    if (known != zones_.constEnd())
        return *known;
    QTimeZone zone;
    const QByteArray id = tzid.toUtf8();
    if (QTimeZone::isTimeZoneIdAvailable(id)) {
        zone = QTimeZone(id);
    } else {
        // Not an IANA name here: it may be a Windows one, such as "W. Europe Standard Time".
        const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(id);
        if (!iana.isEmpty())
            zone = QTimeZone(iana);
    }
    if (!zone.isValid() || zone.id() == localZone_.id())
        zone = QTimeZone(); // local time: no conversion
    zones_.insert(tzid, zone);
    return zone;
}

// In "20251214T093000Z" the date is read from 0, 4 and 6, the hour and minute from just after the
// "T"; seconds are ignored.
std::optional<IcsTime> IcsTimeConverter::Convert(const IcsProperty &property) {
    const QStringView value(property.value);
    const QDate date(DigitsAt(value, 0, 4), DigitsAt(value, 4, 2), DigitsAt(value, 6, 2));
    if (!date.isValid())
        return std::nullopt;
    IcsTime result;
    result.sourceDate = date;
    result.sourceTime = QTime(0, 0);
    // Stands for whole days and for times without a zone of their own; replaced below once another
    // zone is known.
    result.sourceZone = localZone_;
    const qsizetype t = value.lastIndexOf(QLatin1Char('T'));
    result.dateOnly = t < 0 || IcsParameter(property.parameters, QLatin1StringView("VALUE"))
                                       .compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0;
    if (result.dateOnly) {
        result.wall = WallTime(date);
        return result;
    }
    const int hour = DigitsAt(value, t + 1, 2);
    const int minute = DigitsAt(value, t + 3, 2);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;
    result.sourceTime = QTime(hour, minute);

    QTimeZone zone;
    if (value.endsWith(QLatin1Char('Z'))) {
        zone = QTimeZone::utc();
    } else {
        const QString tzid = IcsParameter(property.parameters, QLatin1StringView("TZID"));
        if (!tzid.isEmpty())
            zone = ZoneOf(tzid);
    }
    if (!zone.isValid()) {
        result.wall = WallTime(date, result.sourceTime);
        return result;
    }
    result.sourceZone = zone;
    // The day may change: 20251231T233000Z becomes 00:30 on 1 January 2026 in Berlin, while
    // sourceDate stays 31 December.
    const QDateTime local = result.Moment().toTimeZone(localZone_);
    result.wall = WallTime(local.date(), local.time());
    return result;
}

} // namespace wfw
