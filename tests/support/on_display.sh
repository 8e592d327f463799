#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# on_display.sh WIDTHxHEIGHT command...: runs the command on an X server of its own (Xvfb) of
# that size. Xvfb picks a free display number itself and names it once it accepts clients,
# so that tests run side by side never share a server or race for a number. It keeps running
# when its last client leaves (-noreset): a server resetting then refuses the next client, as a
# window manager starting while a check of the root window has just disconnected.
set -euo pipefail
size=$1
shift
folder=$(mktemp -d)
xvfb=
stop() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$folder"
}
trap stop EXIT
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$folder/display" 2>"$folder/log" &
xvfb=$!
for _ in $(seq 1 600); do
  [ -s "$folder/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
if ! [ -s "$folder/display" ]; then
  echo "on_display.sh: Xvfb did not start" >&2
  cat "$folder/log" >&2
  exit 1
fi
export DISPLAY=":$(tr -d '[:space:]' <"$folder/display")"
status=0
"$@" || status=$?
exit $status
