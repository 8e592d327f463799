#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The daily timer's run (/e) as the whole program on a display, on fixed days:
# quiet after the login run or another daily run of the same day, a reminder the next day,
# a reminder also when the day cannot be kept, and nothing at all without a display. A shown
# reminder is a window captioned "Wiegenfestwacht" that waits for Enter; a quiet run ends by
# itself. Run on an X display of its own (on_display.sh).
set -uo pipefail
program=$1
on_day=$(cd "$(dirname "$0")/../support" && pwd)/on_day # runs on a fixed day
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/wiegenfestwacht"
# The program folder: the program file and the parts it opens.
cp "$(dirname "$program")"/wiegenfestwacht-*.so "$work/"
# Someone's birthday on every day the runs remind.
printf '%s\r\n' '14.12.1980 Herr Max Mustermann' '15.12.1990 Frau Erika Musterfrau' \
  '16.12.2020 Jonas' '17.12.1975 Herr Peter Klein' '18.12.1970 Frau Anna Gross' \
  >"$work/Wiegenfestwacht.dat"
printf '24.12.0000 Heiligabend\r\n' >"$work/Termine.dat"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export TZ=Europe/Berlin
export XDG_STATE_HOME="$work/state"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
day_file="$XDG_STATE_HOME/wiegenfestwacht/letzte-erinnerung"
failures=0

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# shows WHEN PARAMETERS...: the run shows its reminder; Enter closes it, the run ends with 0.
shows() {
  local when=$1
  shift
  "$on_day" "$when" "$work/wiegenfestwacht" "$@" >"$work/out" 2>"$work/err" &
  local pid=$!
  local window=
  # xdotool gives up when a window it looks at goes away meanwhile (the box of the run
  # before): asked again while the run is alive.
  for _ in 1 2 3; do
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Wiegenfestwacht$' 2>/dev/null |
      head -n 1)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  if [ -z "$window" ]; then
    kill "$pid" 2>/dev/null
    local status=0
    wait "$pid" || status=$?
    fail "$when $*: no reminder appeared (exit code $status): $(cat "$work/out" "$work/err")"
    return
  fi
  xdotool windowfocus --sync "$window" 2>/dev/null
  # The box closes on the key press, so the key release may find no window any more. On a
  # loaded machine a box may be mapped before it takes keys: Enter again each second.
  for i in $(seq 0 99); do
    kill -0 "$pid" 2>/dev/null || break
    ((i % 10)) || xdotool key --window "$window" Return 2>/dev/null
    sleep 0.1
  done
  # xdotool ends with an error when the box went away on the key press, before it let go
  # of the key; the server (kept running between clients) would then hold Enter down for
  # the next box, which closes at once.
  xdotool keyup Return 2>/dev/null
  if kill -0 "$pid" 2>/dev/null; then
    fail "$when $*: the reminder did not close"
    kill "$pid"
  fi
  local status=0
  wait "$pid" || status=$?
  [ "$status" = 0 ] || fail "$when $*: exit code $status"
  echo "$when $*: reminded"
}

# quiet WHEN PARAMETERS...: the run ends by itself with 0, shows and writes nothing (a
# reminder would wait for Enter until the time-out ends it with 124).
quiet() {
  local when=$1
  shift
  local status=0
  local without=()
  [ -n "${NO_DISPLAY:-}" ] && without=(env -u DISPLAY)
  timeout 60 "${without[@]}" "$on_day" "$when" "$work/wiegenfestwacht" "$@" >"$work/out" \
    2>"$work/err" || status=$?
  [ "$status" = 0 ] || fail "$when $*: exit code $status (124: it showed a reminder)"
  [ -s "$work/out" ] && fail "$when $*: wrote $(cat "$work/out")"
  [ -s "$work/err" ] && fail "$when $*: wrote to standard error $(cat "$work/err")"
  echo "$when $*: quiet"
}

recorded() {
  [ "$(cat "$day_file" 2>/dev/null)" = "$1" ] || fail "the day recorded is not $1: $(cat "$day_file" 2>&1)"
}

# The login run, then the daily run of the same day: the daily run keeps quiet, and leaves
# the appointment list to the run that came first (which purged it).
shows "2025-12-14 08:00:00" /g /t /n /r3
recorded 2025-12-14
printf '01.12.2025 @Abgelaufen\r\n24.12.0000 Heiligabend\r\n' >"$work/Termine.dat"
quiet "2025-12-14 09:30:00" /g /t /n /r3 /e
grep -q Abgelaufen "$work/Termine.dat" || fail "a quiet daily run purged the appointment list"

# The next morning the daily run comes first: it reminds and purges.
shows "2025-12-15 07:00:00" /g /t /n /r3 /e
recorded 2025-12-15
grep -q Abgelaufen "$work/Termine.dat" && fail "the first run of the day did not purge"
# A second daily run that day keeps quiet; a login still reminds.
quiet "2025-12-15 12:00:00" /g /t /n /r3 /e
shows "2025-12-15 18:00:00" /g /t /n /r3

# Without a display the daily run does nothing, says nothing and records nothing, also
# with wrong parameters.
NO_DISPLAY=1
quiet "2025-12-16 07:00:00" /g /t /n /r3 /e
quiet "2025-12-16 07:00:00" /x /g /e
NO_DISPLAY=
recorded 2025-12-15

# A state file with garbage, and no state folder at all: reminded, without a word about it.
printf 'kaputt\0\377' >"$day_file"
shows "2025-12-16 07:00:00" /g /t /n /r3 /e
[ -s "$work/err" ] && fail "garbage in the state: $(cat "$work/err")"
recorded 2025-12-16
rm -rf "$XDG_STATE_HOME"
shows "2025-12-17 07:00:00" /g /t /n /r3 /e
recorded 2025-12-17
# A state that cannot be written (a file where its folder belongs): better twice than never.
rm -rf "$XDG_STATE_HOME"
echo "keine Ordner hier" >"$XDG_STATE_HOME"
shows "2025-12-18 07:00:00" /g /t /n /r3 /e
[ -s "$work/err" ] && fail "unwritable state: $(cat "$work/err")"
shows "2025-12-18 09:00:00" /g /t /n /r3 /e

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "daily runs: once a day, quiet without a display"
