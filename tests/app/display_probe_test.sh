#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# On an X server where no other program runs, the program's check that the display answers
# stays connected until the window has its own connection: a server whose last client
# leaves resets itself, and the window would wait for that (about 50 ms).
# The server's audit log shows each client coming and going.
set -euo pipefail
program=$1
on_day=$(cd "$(dirname "$0")/../support" && pwd)/on_day # runs on a fixed day
work=$(mktemp -d)
xvfb=
pid=
stop() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap stop EXIT
cp "$program" "$work/wiegenfestwacht"
cp "$(dirname "$program")"/wiegenfestwacht-*.so "$work/"
printf '14.12.1980 Herr Max Mustermann\r\n' >"$work/Wiegenfestwacht.dat"
# Without -noreset: the server resets when its last client leaves, as X servers do.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -audit 2 3>"$work/display" >"$work/log" 2>&1 &
xvfb=$!
for _ in $(seq 1 600); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/log"; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
TZ=Europe/Berlin "$on_day" '2025-12-14 08:00:00' "$work/wiegenfestwacht" /g /n \
  >"$work/out" 2>&1 &
pid=$!
# The check's connection, then the window's: two connections, whatever came between.
for _ in $(seq 1 600); do
  [ "$(grep -c ' connected from ' "$work/log" || true)" -ge 2 ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
events=$(grep -oE 'client [0-9]+ (connected|disconnected)' "$work/log" | head -n 3 || true)
echo "$events"
if [ "$(grep -c ' connected from ' "$work/log" || true)" -lt 2 ]; then
  echo "the window did not connect to the display"
  cat "$work/out"
  exit 1
fi
if [ "$(echo "$events" | sed -n 2p)" != "client 2 connected" ]; then
  echo "the check's connection left before the window's came"
  exit 1
fi
echo "the window connected while the check still held the display"
