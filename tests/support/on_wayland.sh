#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# on_wayland.sh [--xwayland] command...: runs the command on a Wayland desktop of its own, as
# a GNOME Wayland session presents itself: a headless weston compositor (1600x1000), with an
# X server for X11 clients when --xwayland is given, and a private session bus.
set -euo pipefail
xwayland=()
if [ "${1:-}" = --xwayland ]; then
  xwayland=(--xwayland)
  shift
fi
runtime=$(mktemp -d)
chmod 700 "$runtime"
log=$runtime/weston.log
export XDG_RUNTIME_DIR=$runtime
weston --backend=headless-backend.so --use-pixman --width=1600 --height=1000 --idle-time=0 \
  --socket=wayland-test --debug "${xwayland[@]}" >"$log" 2>&1 &
weston=$!
trap 'kill $weston 2>/dev/null; wait $weston 2>/dev/null; rm -rf "$runtime"' EXIT
export WAYLAND_DISPLAY=wayland-test XDG_SESSION_TYPE=wayland
# The headless compositor has no keyboard: Qt's own Wayland input method then crashes while it
# draws a text cursor (Qt 6.4). A desktop always has a keyboard; here the compose input
# method stands in.
export QT_IM_MODULE=compose
unset DISPLAY QT_QPA_PLATFORM
for _ in $(seq 1 100); do [ -S "$runtime/wayland-test" ] && break; sleep 0.1; done
if ((${#xwayland[@]})); then
  for _ in $(seq 1 100); do
    display=$(grep -o 'xserver listening on display :[0-9]*' "$log" | grep -o ':[0-9]*' || true)
    [ -n "$display" ] && break
    sleep 0.1
  done
  export DISPLAY=$display
fi
dbus-run-session -- "$@"
