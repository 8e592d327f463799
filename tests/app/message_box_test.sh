#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# With a display the reminder appears as a window captioned "Wiegenfestwacht"; Enter closes
# it and the program ends with exit code 0. Run on an X display of its own (on_display.sh).
set -euo pipefail
program=$1
on_day=$(cd "$(dirname "$0")/../support" && pwd)/on_day # runs on a fixed day
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/wiegenfestwacht"
# The program folder: the program file and the parts it opens.
cp "$(dirname "$program")"/wiegenfestwacht-*.so "$work/"
printf '14.12.1980 Herr Max Mustermann\r\n' >"$work/Wiegenfestwacht.dat"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
TZ=Europe/Berlin "$on_day" '2025-12-14 08:00:00' "$work/wiegenfestwacht" /g /n &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Wiegenfestwacht$' | head -n 1)
if [ -z "$window" ]; then echo "no message box appeared"; kill "$pid"; exit 1; fi
import -window "$window" "$work/box.png"
[ -s "$work/box.png" ] || { echo "no screenshot of the box"; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || true
# The box closes on the key press, so the key release may find no window any more.
xdotool key --window "$window" Return 2>/dev/null || true
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "the box did not close"; kill "$pid"; exit 1; fi
wait "$pid"
echo "message box shown and closed"
