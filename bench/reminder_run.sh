#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole reminder runs of the built program in terminal mode over generated list files:
# median wall time (hyperfine) and peak memory (GNU time) for 10,000 and 100,000 lines each.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for lines in 10000 100000; do
  dir="$work/$lines"
  mkdir -p "$dir"
  cp "$root/build/bin/wiegenfestwacht" "$root"/build/bin/wiegenfestwacht-*.so "$dir/"
  "$root/build/bin/bench_reminder" --benchmark_filter=NONE >/dev/null 2>&1 || true
  python3 - "$dir" "$lines" <<'PY'
import random, sys
folder, n = sys.argv[1], int(sys.argv[2])
r = random.Random(4711)
with open(f"{folder}/Wiegenfestwacht.dat", "w", newline="") as f:
    f.write("; Geburtstagsliste\r\n")
    for i in range(n):
        f.write(f"{r.randint(1,28):02d}.{r.randint(1,12):02d}.{r.randint(1930,2019)} "
                f"{'Herr Max Mustermann' if i % 2 else 'Frau Erika Musterfrau'} {i}\r\n")
with open(f"{folder}/Termine.dat", "w", newline="") as f:
    f.write("; Terminliste\r\n")
    for i in range(n):
        year = 0 if i % 3 == 0 else r.randint(1990, 2029)
        text = "@10.00 Besprechung" if i % 3 == 2 else "Jahrestag"
        f.write(f"{r.randint(1,28):02d}.{r.randint(1,12):02d}.{year:04d} {text} {i}\r\n")
PY
  cp "$dir/Termine.dat" "$dir/Termine.orig"
  # The purge may rewrite Termine.dat: put it back before every run.
  echo "== $lines birthday lines + $lines appointment lines"
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TZ=Europe/Berlin \
    hyperfine --warmup 2 --runs 15 --prepare "cp $dir/Termine.orig $dir/Termine.dat" \
    "$root/tests/support/on_day '2025-12-14 08:00:00' $dir/wiegenfestwacht /g /t /n >/dev/null" 2>&1 | sed -n '1,4p'
  cp "$dir/Termine.orig" "$dir/Termine.dat"
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TZ=Europe/Berlin \
    /usr/bin/time -f "peak memory: %M KiB" "$dir/wiegenfestwacht" /g /t /n 2>&1 >/dev/null | tail -1
done
