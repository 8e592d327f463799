#!/usr/bin/env bash
# on_desktop.sh WIDTHxHEIGHT SCALE command...: runs the command on a desktop of its own: an X
# server of that size (Xvfb) with the openbox window manager, a private session bus (for
# the accessibility bus) and Qt's scale factor SCALE.
set -euo pipefail
size=$1
scale=$2
shift 2
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime QT_SCALE_FACTOR=$scale
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
"$(dirname "$0")/on_display.sh" "$size" dbus-run-session -- bash -c '
  openbox >"$XDG_RUNTIME_DIR/openbox.log" 2>&1 &
  wm=$!
  # The window manager is there once it names itself on the root window; on a loaded
  # machine that can take a while, and a test without it would fail for the wrong reason.
  ready=false
  for _ in $(seq 1 600); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
      ready=true
      break
    fi
    sleep 0.1
  done
  if ! $ready; then
    echo "on_desktop.sh: openbox did not start" >&2
    cat "$XDG_RUNTIME_DIR/openbox.log" >&2
    exit 1
  fi
  "$@"
  status=$?
  kill $wm 2>/dev/null
  exit $status' bash "$@"
