// SPDX-License-Identifier: GPL-3.0-or-later
// Date-time values of a calendar and their time zones, turned into local time: zones the
// system knows come from its zone data, others from the calendar's own definitions
// (through libical).
#include "icalvcard/CalendarTime.h"

#include "icalvcard/IcalLibrary.h"

#include <algorithm>

namespace wfw {

struct CalendarZone {
    QTimeZone system;            // a zone of the system's zone data (UTC included)
    icaltimezone *own = nullptr; // a zone the calendar defines
};

namespace {

// Zones a file defines cost libical some work each; a real calendar uses one or two.
constexpr int kMaxOwnZones = 8;
// The years in which a zone the file defines is followed; libical's work grows with the
// distance from the zone's first change, and no reminder looks further.
constexpr int kFirstOwnZoneYear = 1900;
constexpr int kLastOwnZoneYear = 2100;

// The number the count digits at pos write; -1 when any of them is no digit.
int Digits(QByteArrayView text, qsizetype pos, qsizetype count) {
    if (pos < 0 || pos + count > text.size())
        return -1;
    int value = 0;
    for (qsizetype i = pos; i < pos + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A zone of the system's zone data by name: IANA, Windows, or an IANA name at the end of
// a path ("/freeassociation.sourceforge.net/Tzfile/Europe/Berlin"). The system's zones
// are the same for every file, so each name is looked up once in the process.
QTimeZone SystemZone(const QByteArray &tzid) {
    static QHash<QByteArray, QTimeZone> known;
    const auto it = known.constFind(tzid);
    if (it != known.constEnd())
        return *it;
    QTimeZone zone;
    if (QTimeZone::isTimeZoneIdAvailable(tzid)) {
        zone = QTimeZone(tzid);
    } else if (const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(tzid); !iana.isEmpty()) {
        zone = QTimeZone(iana);
    } else if (tzid.startsWith('/')) {
        for (qsizetype slash = tzid.indexOf('/', 1); slash > 0 && !zone.isValid();
             slash = tzid.indexOf('/', slash + 1)) {
            const QByteArray tail = tzid.mid(slash + 1);
            if (tail.contains('/') && QTimeZone::isTimeZoneIdAvailable(tail))
                zone = QTimeZone(tail);
        }
    }
    known.insert(tzid, zone);
    return zone;
}

icaltimezone *OwnZone(const QByteArray &definition) {
    icalcomponent *component = Ical().parser_parse_string(definition.constData());
    if (!component)
        return nullptr;
    if (Ical().component_isa(component) != ICAL_VTIMEZONE_COMPONENT) {
        Ical().component_free(component);
        return nullptr;
    }
    icaltimezone *zone = Ical().timezone_new();
    if (!Ical().timezone_set_component(zone, component)) {
        Ical().timezone_free(zone, 1);
        Ical().component_free(component);
        return nullptr;
    }
    return zone;
}

icaltimetype IcalTime(const QDateTime &wall) {
    icaltimetype time = Ical().time_null_time();
    time.year = wall.date().year();
    time.month = wall.date().month();
    time.day = wall.date().day();
    time.hour = wall.time().hour();
    time.minute = wall.time().minute();
    time.second = wall.time().second();
    return time;
}

} // namespace

CalendarZones::CalendarZones(const std::vector<CalendarZoneText> &definitions, QTimeZone localZone)
    : localZone_(std::move(localZone)) {
    for (const CalendarZoneText &definition : definitions)
        if (!definition.tzid.isEmpty())
            definitions_.insert(definition.tzid, definition.text);
}

CalendarZones::~CalendarZones() {
    for (const auto &zone : zones_)
        if (zone->own)
            Ical().timezone_free(zone->own, 1);
}

const CalendarZone *CalendarZones::Utc() {
    static const CalendarZone utc{QTimeZone::utc(), nullptr};
    return &utc;
}

const CalendarZone *CalendarZones::ZoneOf(const QByteArray &tzid) {
    const auto it = known_.constFind(tzid);
    if (it != known_.constEnd())
        return *it;
    auto zone = std::make_unique<CalendarZone>();
    zone->system = SystemZone(tzid);
    if (!zone->system.isValid()) {
        const QByteArray definition = definitions_.value(tzid);
        if (!definition.isEmpty() && ownZonesLoaded_ < kMaxOwnZones) {
            ++ownZonesLoaded_;
            zone->own = OwnZone(definition);
        }
    }
    const CalendarZone *result = nullptr;
    if (zone->own || (zone->system.isValid() && zone->system != localZone_)) {
        result = zone.get();
        zones_.push_back(std::move(zone));
    }
    known_.insert(tzid, result); // an unknown zone, or the local one: local time
    return result;
}

std::optional<CalendarTime> CalendarZones::ReadValue(QByteArrayView value, bool dateOnly,
                                                     const CalendarZone *zone) {
    value = TrimmedValue(value);
    const QDate date(Digits(value, 0, 4), Digits(value, 4, 2), Digits(value, 6, 2));
    if (!date.isValid())
        return std::nullopt;
    CalendarTime result;
    result.date = date;
    result.time = QTime(0, 0);
    result.zone = zone;
    QByteArrayView rest = value.sliced(8);
    if (rest.isEmpty() || dateOnly) {
        result.dateOnly = true;
        result.zone = nullptr; // a day is the same day everywhere
        return result;
    }
    if (rest.front() != 'T' && rest.front() != 't')
        return std::nullopt;
    rest = rest.sliced(1);
    if (rest.endsWith('Z') || rest.endsWith('z')) {
        rest.chop(1);
        result.zone = Utc();
    }
    const int hour = Digits(rest, 0, 2);
    const int minute = Digits(rest, 2, 2);
    const int second = rest.size() == 4 ? 0 : Digits(rest, 4, 2);
    if ((rest.size() != 4 && rest.size() != 6) || hour > 23 || minute > 59 || second < 0 ||
        hour < 0 || minute < 0)
        return std::nullopt;
    result.time = QTime(hour, minute, std::min(second, 59)); // a leap second counts as :59
    return result;
}

std::optional<CalendarTime> CalendarZones::Read(const CalendarProperty &property,
                                                const CalendarZone *inherit) {
    if (!property.given())
        return std::nullopt;
    const bool dateOnly =
        CalendarParameter(property.parameters, "VALUE").compare("DATE", Qt::CaseInsensitive) == 0;
    const QByteArray tzid = CalendarParameter(property.parameters, "TZID");
    return ReadValue(property.value, dateOnly, tzid.isEmpty() ? inherit : ZoneOf(tzid));
}

void CalendarZones::ReadList(const CalendarProperty &property, const CalendarZone *inherit,
                             std::vector<CalendarTime> &values) {
    const bool dateOnly =
        CalendarParameter(property.parameters, "VALUE").compare("DATE", Qt::CaseInsensitive) == 0;
    const QByteArray tzid = CalendarParameter(property.parameters, "TZID");
    const CalendarZone *zone = tzid.isEmpty() ? inherit : ZoneOf(tzid);
    for (QByteArrayView rest = property.value; !rest.isEmpty();) {
        const qsizetype comma = rest.indexOf(',');
        QByteArrayView item = comma < 0 ? rest : rest.first(comma);
        rest = comma < 0 ? QByteArrayView() : rest.sliced(comma + 1);
        if (const qsizetype slash = item.indexOf('/'); slash >= 0)
            item = item.first(slash); // a period counts with its start
        if (const auto time = ReadValue(item, dateOnly, zone))
            values.push_back(*time);
    }
}

QDateTime CalendarZones::ToLocal(const CalendarTime &time) const {
    return time.dateOnly ? time.Wall() : ToLocal(time.Wall(), time.zone);
}

QDateTime CalendarZones::SkipGap(const QDateTime &wall) const {
    const int year = wall.date().year();
    auto it = gaps_.constFind(year);
    if (it == gaps_.constEnd()) {
        QList<Gap> gaps;
        const QDateTime begin(QDate(year, 1, 1).addDays(-1), QTime(0, 0), Qt::UTC);
        int before = localZone_.offsetFromUtc(begin);
        for (const QTimeZone::OffsetData &change :
             localZone_.transitions(begin, begin.addYears(1).addDays(2))) {
            if (change.offsetFromUtc > before) {
                const QDateTime start = change.atUtc.addSecs(before); // a UTC value
                gaps.append({start, start.addSecs(change.offsetFromUtc - before)});
            }
            before = change.offsetFromUtc;
        }
        it = gaps_.insert(year, gaps);
    }
    for (const Gap &gap : *it)
        if (wall >= gap.start && wall < gap.end)
            return wall.addSecs(gap.start.secsTo(gap.end));
    return wall;
}

QDateTime CalendarZones::ToLocal(const QDateTime &wall, const CalendarZone *zone) const {
    if (!zone)
        return SkipGap(wall);
    const int year = wall.date().year();
    QDateTime local;
    if (zone->own) {
        if (year < kFirstOwnZoneYear || year > kLastOwnZoneYear)
            return SkipGap(wall);
        local = QDateTime::fromSecsSinceEpoch(
            qint64(Ical().time_as_timet_with_zone(IcalTime(wall), zone->own)), localZone_);
    } else {
        local = QDateTime(wall.date(), wall.time(), zone->system).toTimeZone(localZone_);
    }
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

QDateTime CalendarZones::WallIn(const QDateTime &local, const CalendarZone *zone) const {
    if (!zone)
        return local;
    const QDateTime moment(local.date(), local.time(), localZone_);
    const int year = local.date().year();
    if (zone->own) {
        if (year < kFirstOwnZoneYear || year > kLastOwnZoneYear)
            return local;
        const icaltimetype time =
            Ical().time_from_timet_with_zone(time_t(moment.toSecsSinceEpoch()), 0, zone->own);
        return QDateTime(QDate(time.year, time.month, time.day),
                         QTime(time.hour, time.minute, time.second), Qt::UTC);
    }
    const QDateTime there = moment.toTimeZone(zone->system);
    return QDateTime(there.date(), there.time(), Qt::UTC);
}

} // namespace wfw
