"""Writes a calendar of several events with Python's icalendar library to standard output."""
from datetime import date, datetime, timedelta

import pytz
from icalendar import Calendar, Event, vRecur

calendar = Calendar()
calendar.add("prodid", "-//Wiegenfestwacht tests//icalendar//DE")
calendar.add("version", "2.0")
stamp = datetime(2025, 12, 1, 12, 0, tzinfo=pytz.utc)
berlin = pytz.timezone("Europe/Berlin")


def event(summary, start, end=None, rrule=None, location=None, tzid=None):
    item = Event()
    item.add("uid", f"{len(calendar.subcomponents) + 1}@wiegenfestwacht.test")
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
    calendar.add_component(item)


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
print(calendar.to_ical().decode("utf-8"), end="")
