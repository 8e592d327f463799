#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-program start of the configuration window under Xvfb: milliseconds from starting the
# program until its window is mapped and visible (polled every few milliseconds, so the
# figures run a little high). With "reminder" the same for the reminder's message box.
# Usage: xvfb-run -a -s "-screen 0 1600x1000x24" bench/window_start.sh [reminder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${WFW_PROGRAM_DIR:-$root/build/bin}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program/wiegenfestwacht" "$work/"
for part in "$program"/wiegenfestwacht-*.so; do
  [ -e "$part" ] && cp "$part" "$work/"
done
parameters=()
if [ "${1:-}" = reminder ]; then
  printf '%s Herr Max Mustermann\r\n' "$(date +%d.%m.1980)" >"$work/Wiegenfestwacht.dat"
  parameters=(/g /n)
fi
for run in $(seq 1 10); do
  start=$(date +%s%N)
  "$work/wiegenfestwacht" "${parameters[@]}" 2>/dev/null & pid=$!
  until xdotool search --onlyvisible --name '^Wiegenfestwacht$' >/dev/null 2>&1; do sleep 0.005; done
  end=$(date +%s%N)
  echo "run $run: $(( (end - start) / 1000000 )) ms"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done
