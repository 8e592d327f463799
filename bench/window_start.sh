#!/usr/bin/env bash
# Whole-program start of the configuration window under Xvfb: milliseconds from starting the
# program until its window is mapped and visible (polled every few milliseconds, so the
# figures run a little high). Usage: xvfb-run -a -s "-screen 0 1600x1000x24" bench/window_start.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/build/bin/wiegenfestwacht" "$root"/build/bin/wiegenfestwacht-*.so "$work/"
for run in $(seq 1 10); do
  start=$(date +%s%N)
  "$work/wiegenfestwacht" 2>/dev/null & pid=$!
  until xdotool search --onlyvisible --name '^Wiegenfestwacht$' >/dev/null 2>&1; do sleep 0.005; done
  end=$(date +%s%N)
  echo "run $run: $(( (end - start) / 1000000 )) ms"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done
