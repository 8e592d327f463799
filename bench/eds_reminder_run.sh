#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Birthdays of the desktop's address book service through /o, whole program in a fresh
# process, against the folder store holding the same contacts: 1,000 and 10,000 contacts.
# The service cold (its daemons stopped before each run, so that the bus starts them again)
# and warm (running, after warm-up runs); the folder store at its first run after the cards
# were written (the page cache is not dropped) and warm. Mean wall time by hyperfine.
# BUILD names the build tree (default: build/ of the checkout); it needs the tests built
# (eds_fill). Runs on a private session bus of its own (tests/support/on_eds_bus.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${BUILD:-$root/build}" && pwd)
if [[ ${1:-} != --on-bus ]]; then
  BUILD=$build exec bash "$root/tests/support/on_eds_bus.sh" bash "$0" --on-bus
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/bin/wiegenfestwacht" "$build/bin/libwfw_eds.so" "$work/"
# Stops the service's daemons of this bus (ours: their HOME is this bus's); the next call
# to them starts them again.
cat >"$work/stop_eds.sh" <<'STOP'
#!/usr/bin/env bash
pids=$(grep -lsxzF "HOME=$HOME" /proc/[0-9]*/environ | sed 's|^/proc/||; s|/environ$||' |
  while read -r pid; do
    case $(cat "/proc/$pid/comm" 2>/dev/null) in evolution-*) echo "$pid" ;; esac
  done)
[[ -z $pids ]] && exit 0
kill -TERM $pids 2>/dev/null
for _ in $(seq 1 100); do
  alive=0
  for pid in $pids; do [[ -e /proc/$pid ]] && alive=1; done
  ((alive)) || exit 0
  sleep 0.05
done
kill -KILL $pids 2>/dev/null || true
STOP
chmod +x "$work/stop_eds.sh"
run="env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TZ=Europe/Berlin"
run+=" FAKETIME_DONT_FAKE_MONOTONIC=1 $root/tests/support/on_day '2025-12-14 08:00:00' $work/wiegenfestwacht /o"
total=0
for contacts in 1000 10000; do
  # The same cards for both: the address book gets the new ones, the folder store has all,
  # one file a card as address book programs keep them.
  python3 - "$work" "$total" "$contacts" <<'PY'
import os, sys
work, first, last = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
folder = f"{work}/store/kontakte"
os.makedirs(folder, exist_ok=True)
with open(f"{work}/new.vcf", "w", newline="") as new:
    for i in range(first, last):
        birthday = "--1215" if i % 10 == 0 else f"{1940 + i % 70}-{1 + i % 12:02d}-{1 + i % 28:02d}"
        card = (f"BEGIN:VCARD\r\nVERSION:3.0\r\nUID:uid-{i}\r\nFN:Herr Vorname{i} Nachname{i}\r\n"
                f"N:Nachname{i};Vorname{i};;;\r\nBDAY:{birthday}\r\nORG:Firma {i}\r\n"
                f"TEL;TYPE=home:030 {i}\r\nTEL;TYPE=cell:0171 {i}\r\n"
                f"EMAIL;TYPE=home:person{i}@example.org\r\nEND:VCARD\r\n")
        new.write(card)
        with open(f"{folder}/c{i}.vcf", "w", newline="") as f:
            f.write(card)
PY
  "$build/bin/eds_fill" contacts "$work/new.vcf"
  total=$contacts
  echo "== $contacts contacts"
  echo "-- folder store, first run after writing the cards"
  hyperfine --runs 1 "WIEGENFESTWACHT_PIM_DIR=$work/store $run >/dev/null" 2>&1 | sed -n '2p'
  echo "-- folder store, warm"
  hyperfine --warmup 3 --runs 15 "WIEGENFESTWACHT_PIM_DIR=$work/store $run >/dev/null" 2>&1 |
    sed -n '2,3p'
  echo "-- address book service, cold"
  hyperfine --runs 8 --prepare "$work/stop_eds.sh" "WIEGENFESTWACHT_PIM_DIR= $run >/dev/null" \
    2>&1 | sed -n '2,3p'
  echo "-- address book service, warm"
  hyperfine --warmup 3 --runs 15 "WIEGENFESTWACHT_PIM_DIR= $run >/dev/null" 2>&1 | sed -n '2,3p'
done
