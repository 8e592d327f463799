#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the calendar files of the reader tests with real calendar software: khal (one
# event a file, as in its vdir) and Python's icalendar library (one file, many events).
# The files are committed; run this again only to renew them.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home"

# khal_event NAME ARGS...: one event written by "khal new" into NAME.ics.
khal_event() {
  local name=$1
  shift
  rm -rf "$work/cal" && mkdir -p "$work/cal"
  cat >"$work/config" <<CONF
[calendars]
[[privat]]
path = $work/cal
type = calendar
[locale]
timeformat = %H:%M
dateformat = %d.%m.%Y
longdateformat = %d.%m.%Y
datetimeformat = %d.%m.%Y %H:%M
longdatetimeformat = %d.%m.%Y %H:%M
local_timezone = Europe/Berlin
default_timezone = Europe/Berlin
CONF
  HOME="$work/home" TZ=Europe/Berlin khal -c "$work/config" new -a privat "$@" >/dev/null
  mv "$work"/cal/*.ics "$name.ics"
}

khal_event khal-birthday 15.12.1970 "Geburtstag von Jürgen Müller"
khal_event khal-weekly -l "Raum 4, Haus B" -r weekly -u 31.12.2025 \
  06.10.2025 18:00 19:30 Chorprobe
khal_event khal-weekly-ended -r weekly -u 20.10.2025 01.09.2025 07:00 08:00 Frühsport
khal_event khal-new-york 15.12.2025 10:00 11:30 America/New_York "Telefonat New York"
khal_event khal-yearly -r yearly 16.12.2010 19:00 23:00 Hochzeitstag
khal_event khal-all-day 16.12.2025 Betriebsausflug
khal_event khal-folded -l "Gaststätte Zur Börse" 15.12.2025 12:00 14:00 \
  "Weihnachtsessen mit den Kolleginnen und Kollegen der Abteilung Qualitätssicherung"

khal_event khal-daily -r daily -m 10m 01.12.2025 07:00 07:15 "Zeitung holen"
khal_event khal-daily-ended -r daily -u 12.12.2025 01.12.2025 06:00 07:00 Frühdienst
khal_event khal-monthly -r monthly 15.11.2025 09:00 09:30 "Miete überweisen"

/usr/bin/python3 make_icalendar.py >icalendar-mixed.ics
/usr/bin/python3 make_icalendar.py repeating >icalendar-repeating.ics
