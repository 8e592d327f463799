#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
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
  # openbox runs its startup command once it manages windows; naming itself on the root
  # window comes earlier, and a window mapped in between may wait unframed. On a loaded
  # machine that can take a while, and a test without it would fail for the wrong reason.
  openbox --sm-disable --startup "touch $XDG_RUNTIME_DIR/openbox-ready" \
    >"$XDG_RUNTIME_DIR/openbox.log" 2>&1 &
  wm=$!
  ready=false
  for _ in $(seq 1 600); do
    if [ -e "$XDG_RUNTIME_DIR/openbox-ready" ]; then
      ready=true
      break
    fi
    kill -0 $wm 2>/dev/null || break
    sleep 0.1
  done
  if ! $ready; then
    echo "on_desktop.sh: openbox did not start" >&2
    cat "$XDG_RUNTIME_DIR/openbox.log" >&2
    exit 1
  fi
  status=0
  "$@" || status=$?
  # A failed test says whether the window manager was still there, and what it reported.
  if [ $status -ne 0 ]; then
    kill -0 $wm 2>/dev/null || echo "on_desktop.sh: openbox had ended during the test" >&2
    cat "$XDG_RUNTIME_DIR/openbox.log" >&2
  fi
  kill $wm 2>/dev/null
  exit $status' bash "$@"
