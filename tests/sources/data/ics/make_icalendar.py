# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a calendar of several events with Python's icalendar library to standard output:
"mixed" (the default) single and simple events, "repeating" events of every kind of rule."""
import sys
from datetime import date, datetime, timedelta

import pytz
from icalendar import Calendar, Event, vRecur

calendar = Calendar()
calendar.add("prodid", "-//Wiegenfestwacht tests//icalendar//DE")
calendar.add("version", "2.0")
stamp = datetime(2025, 12, 1, 12, 0, tzinfo=pytz.utc)
berlin = pytz.timezone("Europe/Berlin")


def event(summary, start, end=None, rrule=None, location=None, tzid=None, uid=None,
          extra=()):
    item = Event()
    item.add("uid", uid or f"{len(calendar.subcomponents) + 1}@wiegenfestwacht.test")
    item.add("dtstamp", stamp)
    if summary is not None:
        item.add("summary", summary)
    item.add("dtstart", start)
    if end is not None:
        item.add("dtend", end)
    if tzid:  # a zone named the Windows way, as mail programs write it
        for name in ("dtstart", "dtend"):
            if name in item:
                item[name].params["TZID"] = tzid
    if rrule:
        item.add("rrule", vRecur(rrule))
    if location:
        item.add("location", location)
    for name, value in extra:
        item.add(name, value)
    calendar.add_component(item)


def mixed():
    event("Geburtstag von Anna Schäfer", date(1985, 12, 16), rrule={"freq": "yearly"})
    event("Geburtstag von Max Mustermann", date(1970, 11, 27), rrule={"freq": "yearly"})
    event("Geburtstagsfeier im Büro", datetime(2025, 12, 15, 15, 0))
    event("Videokonferenz", datetime(2025, 12, 15, 9, 0, tzinfo=pytz.utc),
          datetime(2025, 12, 15, 10, 30, tzinfo=pytz.utc))
    event("Kino", datetime(2025, 12, 13, 20, 0), datetime(2025, 12, 13, 22, 15))
    event("Abteilungsrunde", datetime(2025, 12, 16, 8, 30), datetime(2025, 12, 16, 9, 0),
          tzid="W. Europe Standard Time")
    event("Telefonat Boston", datetime(2025, 12, 16, 8, 0), datetime(2025, 12, 16, 8, 45),
          tzid="Eastern Standard Time")
    event("Jahrestag Vereinsgründung", date(2019, 12, 17), rrule={"freq": "yearly"})
    event("Stammtisch", berlin.localize(datetime(2024, 1, 2, 19, 30)),
          berlin.localize(datetime(2024, 1, 2, 23, 0)), rrule={"freq": "weekly"},
          location="Gasthaus Krone, Marktplatz")
    event("Nachtschicht", berlin.localize(datetime(2025, 12, 14, 22, 0)),
          berlin.localize(datetime(2025, 12, 15, 23, 0)))
    event(None, datetime(2025, 12, 14, 11, 0), location="Sporthalle")
    event("Silvesterparty", datetime(2025, 12, 31, 20, 0))


def repeating():
    """On Sunday, 14 December 2025 the reminder looks from Saturday to Wednesday 00:00."""
    hour = timedelta(hours=1)

    def at(year, month, day, hh, mm=0):
        return berlin.localize(datetime(year, month, day, hh, mm))

    start = at(2025, 9, 9, 19, 30)  # a Tuesday: every other one falls on 16 December
    event("Chorprobe", start, start + 2 * hour, {"freq": "weekly", "interval": 2})
    start = at(2025, 9, 1, 20)  # a Monday: every other one misses 15 December
    event("Skatabend", start, start + 3 * hour, {"freq": "weekly", "interval": 2})
    event("Miete", date(2025, 1, 15), rrule={"freq": "monthly", "bymonthday": 15})
    start = at(2025, 1, 12, 10)  # the second Sunday of the month
    event("Familienfrühstück", start, start + 2 * hour, {"freq": "monthly", "byday": "2SU"})
    start = at(2025, 11, 1, 8)
    event("Tabletten", start, start + hour / 4, {"freq": "daily"})
    event("Adventsbasar", date(2019, 12, 8), rrule={"freq": "yearly", "bymonth": 12,
                                                     "byday": "2SU"})
    start = at(2025, 10, 13, 17)  # six Mondays, over on 17 November
    event("Kurs", start, start + hour, {"freq": "weekly", "count": 6})
    start = at(2025, 12, 1, 10)  # fourteen days, the last on 14 December
    event("Reha-Sport", start, start + hour, {"freq": "daily", "count": 14})
    start = at(2025, 11, 29, 9)  # three Saturdays, the last on 13 December
    event("Physiotherapie", start, start + hour, {"freq": "weekly", "count": 3})
    start = at(2025, 10, 6, 18)  # Mondays, but not 15 December
    event("Yoga", start, start + hour, {"freq": "weekly"},
          extra=[("exdate", at(2025, 12, 15, 18))])
    start = at(2025, 11, 3, 9)  # Mondays; the one of 15 December moves to Tuesday
    event("Teamrunde", start, start + hour, {"freq": "weekly"}, uid="team@wiegenfestwacht.test")
    moved = at(2025, 12, 16, 11)
    event("Teamrunde", moved, moved + hour, uid="team@wiegenfestwacht.test",
          extra=[("recurrence-id", at(2025, 12, 15, 9))])
    start = at(2025, 11, 1, 15)  # Saturdays; the one of 13 December is cancelled
    event("Chor", start, start + 2 * hour, {"freq": "weekly"}, uid="chor@wiegenfestwacht.test")
    cancelled = at(2025, 12, 13, 15)
    event("Chor", cancelled, cancelled + 2 * hour, uid="chor@wiegenfestwacht.test",
          extra=[("recurrence-id", cancelled), ("status", "CANCELLED")])
    start = at(2025, 12, 15, 18)
    event("Weihnachtsfeier", start, start + 4 * hour, extra=[("status", "CANCELLED")])


{"mixed": mixed, "repeating": repeating}[sys.argv[1] if len(sys.argv) > 1 else "mixed"]()
print(calendar.to_ical().decode("utf-8"), end="")
