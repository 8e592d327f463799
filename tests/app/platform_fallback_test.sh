#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# QT_QPA_PLATFORM=wayland while Qt's Wayland plug-in is missing: with an X server beside the
# compositor the reminder box appears there, without one the reminder goes to the terminal;
# the program never aborts. Run on a Wayland desktop with XWayland (on_wayland.sh
# --xwayland); the plug-in is hidden in a mount namespace of its own, so this needs root.
set -euo pipefail
program=$1
on_day=$(cd "$(dirname "$0")/../support" && pwd)/on_day # runs on a fixed day
if [ "${2:-}" != --inside ]; then
  if [ "$(id -u)" != 0 ] || ! unshare -m true 2>/dev/null; then
    echo "skipped: hiding Qt's Wayland plug-in needs a mount namespace (root)"
    exit 77
  fi
  exec unshare -m --propagation private bash "$0" "$program" --inside
fi
platforms=$(ls -d /usr/lib/*/qt6/plugins/platforms | head -n 1)
hidden=$(mktemp -d)
mount -t tmpfs tmpfs "$hidden"
cp "$platforms"/*.so "$hidden/"
rm -f "$hidden"/libqwayland*.so
mount --bind "$hidden" "$platforms"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$(dirname "$program")"/wiegenfestwacht-*.so "$work/"
printf '14.12.1980 Herr Max Mustermann\r\n' >"$work/Wiegenfestwacht.dat"
export QT_QPA_PLATFORM=wayland TZ=Europe/Berlin
[ -n "${DISPLAY:-}" ] || { echo "no X server beside the compositor"; exit 1; }

# Beside XWayland: the box on the X server.
"$on_day" '2025-12-14 08:00:00' "$work/wiegenfestwacht" /g /n &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Wiegenfestwacht$' | head -n 1 || true)
if [ -z "$window" ]; then
  echo "no message box on the X server"
  kill "$pid" 2>/dev/null || true
  wait "$pid" || echo "the program ended with $?"
  exit 1
fi
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --window "$window" Return 2>/dev/null || true
status=0
wait "$pid" || status=$?
[ "$status" = 0 ] || { echo "the program ended with $status after the box"; exit 1; }

# Without an X server: the terminal.
status=0
out=$(env -u DISPLAY "$on_day" '2025-12-14 08:00:00' "$work/wiegenfestwacht" /g /n) || status=$?
[ "$status" = 0 ] || { echo "terminal run ended with $status"; exit 1; }
grep -q 'Herr Max Mustermann' <<<"$out" || { echo "no reminder in the terminal: $out"; exit 1; }

# Without an X server and without parameters: the message names the missing package, whether
# Wayland was asked for or not.
for platform in wayland ""; do
  status=0
  out=$(env -u DISPLAY QT_QPA_PLATFORM="$platform" "$work/wiegenfestwacht" 2>&1) || status=$?
  [ "$status" = 2 ] || { echo "settings without a window ended with $status: $out"; exit 1; }
  grep -q 'qt6-wayland' <<<"$out" || { echo "the message names no package: $out"; exit 1; }
done
echo "fell back to X11 and to the terminal; the missing plug-in's package named"
