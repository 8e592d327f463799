#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The terminal reminder beside other reminder tools, in one interleaved run per size: N
# birthdays plus N yearly appointments, each tool reading them in its own format, the same
# entries due (at the real date, from yesterday to three days ahead). Beside them a Qt Core
# program that only starts and ends, and `cat` of the two list files. Then a calendar file
# of 50,000 events read with /i+ (birthdays and appointments) and /i- (appointments only).
# Interleaved (build/bin/bench_interleave): each round starts every command once, so that the
# shared machine's ups and downs weigh on all of them alike; medians and their ratios.
# Peak memory of every command by GNU time. Last, under an Xvfb of its own, the time until
# the configuration window and the reminder's message box are mapped, taken from the X
# server's MapNotify events (xev on the root window), beside a minimal QMainWindow (also one
# with a line of text, and one as large as the configuration window) and QMessageBox program,
# twenty runs each, every other round backwards. The machine's load is printed before and
# after.
#
# Usage: bench/compare_run.sh [build-dir] [sizes...]
#        (default: build, 1000 10000 100000 1000000)
# WFW_PROGRAM_DIR=folder takes the program from another folder (to compare two builds); the
# Qt Core program always comes from build-dir/bin.
# Installs remind and the BSD calendar (Debian packages) when they are missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000 100000 1000000)
program=${WFW_PROGRAM_DIR:-$build/bin}
qtstart=$build/bin/bench_qt_start
qtwindow=$build/bin/bench_qt_window
interleave=$build/bin/bench_interleave
[ -x "$program/wiegenfestwacht" ] || { echo "no program in $program" >&2; exit 1; }
[ -x "$qtstart" ] && [ -x "$qtwindow" ] && [ -x "$interleave" ] ||
  { echo "no $qtstart, $qtwindow or $interleave: build the benchmarks first" >&2; exit 1; }
load() { echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"; }
load

# bsdmainutils carried the BSD calendar up to Debian 11; from Debian 12 on it is "calendar".
missing=()
command -v xev >/dev/null || missing+=(x11-utils)
command -v Xvfb >/dev/null || missing+=(xvfb)
command -v remind >/dev/null || missing+=(remind)
command -v calendar >/dev/null || missing+=(bsdmainutils calendar cpp)
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

work=$(mktemp -d /tmp/wfw-compare.XXXXXX)
trap 'rm -rf "$work"' EXIT
# The terminal path: no desktop.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export TZ=Europe/Berlin
today=$(date +%Y%m%d)

# Copies the program folder's runnable parts (the program and the parts it loads).
install_program() {
  cp "$program/wiegenfestwacht" "$1/"
  for part in "$program"/*.so; do
    [ -e "$part" ] && cp "$part" "$1/"
  done
  return 0
}

peak() { # peak memory of one run in MB
  /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1 | awk '{printf "%.1f MB", $1 / 1024}'
}

for n in "${sizes[@]}"; do
  dir="$work/$n"
  mkdir -p "$dir"
  install_program "$dir"
  python3 - "$dir" "$n" "$today" <<'PY'
import datetime, random, sys
folder, n, today = sys.argv[1], int(sys.argv[2]), sys.argv[3]
r = random.Random(4711)
months = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split()
def days():
    return r.randint(1, 28), r.randint(1, 12)
people = [(days(), r.randint(1930, 2019), ("Herr Max Mustermann" if i % 2 else "Frau Erika Musterfrau") + f" {i}") for i in range(n)]
dates = [(days(), f"Jahrestag {i}") for i in range(n)]
with open(f"{folder}/Wiegenfestwacht.dat", "w", newline="") as f:
    f.write("; Geburtstagsliste\r\n")
    for (d, m), y, name in people:
        f.write(f"{d:02d}.{m:02d}.{y} {name}\r\n")
with open(f"{folder}/Termine.dat", "w", newline="") as f:
    f.write("; Terminliste\r\n")
    for (d, m), text in dates:
        f.write(f"{d:02d}.{m:02d}.0000 {text}\r\n")
# remind: a yearly reminder with three days' warning.
with open(f"{folder}/reminders.rem", "w") as f:
    for (d, m), y, name in people:
        f.write(f"REM {d} {months[m-1]} +3 MSG {name}\n")
    for (d, m), text in dates:
        f.write(f"REM {d} {months[m-1]} +3 MSG {text}\n")
# BSD calendar: month/day, a tab, the text.
with open(f"{folder}/calendar", "w") as f:
    for (d, m), y, name in people:
        f.write(f"{m:02d}/{d:02d}\t{name}\n")
    for (d, m), text in dates:
        f.write(f"{m:02d}/{d:02d}\t{text}\n")
PY
  echo
  echo "== $n birthdays + $n yearly appointments"
  "$interleave" 20 3 \
    wiegenfestwacht "$dir/wiegenfestwacht /g /t /n" \
    remind "remind -q $dir/reminders.rem $(date +%Y-%m-%d)" \
    calendar "calendar -f $dir/calendar -t $today -A 3 -B 1" \
    qt-core-start "$qtstart" \
    cat "cat $dir/Wiegenfestwacht.dat $dir/Termine.dat"
  echo "peak memory: wiegenfestwacht $(peak "$dir/wiegenfestwacht" /g /t /n)," \
    "remind $(peak remind -q "$dir/reminders.rem")," \
    "calendar $(peak calendar -f "$dir/calendar" -t "$today" -A 3 -B 1)," \
    "qt-core-start $(peak "$qtstart")"
  rm -rf "$dir"
done

# A calendar file of 50,000 events: single events, weekly ones, yearly birthdays.
ics="$work/ics"
mkdir -p "$ics"
install_program "$ics"
python3 - "$ics/kalender.ics" <<'PY'
import random, sys
r = random.Random(815)
with open(sys.argv[1], "w", newline="") as f:
    f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//DE\r\n")
    for i in range(50000):
        y, m, d = r.randint(2000, 2026), r.randint(1, 12), r.randint(1, 28)
        f.write(f"BEGIN:VEVENT\r\nUID:e{i}@bench\r\n")
        kind = i % 4
        if kind == 0:
            f.write(f"DTSTART;VALUE=DATE:{y:04d}{m:02d}{d:02d}\r\nRRULE:FREQ=YEARLY\r\n"
                    f"SUMMARY:Geburtstag von Person {i}\r\n")
        elif kind == 1:
            f.write(f"DTSTART:{y:04d}{m:02d}{d:02d}T0{r.randint(7,9)}0000\r\nRRULE:FREQ=WEEKLY\r\n"
                    f"SUMMARY:Wochentermin {i}\r\n")
        else:
            f.write(f"DTSTART:{y:04d}{m:02d}{d:02d}T100000\r\nDTEND:{y:04d}{m:02d}{d:02d}T113000\r\n"
                    f"SUMMARY:Besprechung {i}\r\nLOCATION:Raum {i % 40}\r\n")
        f.write("END:VEVENT\r\n")
    f.write("END:VCALENDAR\r\n")
PY
echo
echo "== calendar file, 50,000 events"
"$interleave" 10 2 \
  "/i+" "$ics/wiegenfestwacht /i+:$ics/kalender.ics /n" \
  "/i-" "$ics/wiegenfestwacht /i-:$ics/kalender.ics /n"
echo "peak memory: /i+ $(peak "$ics/wiegenfestwacht" "/i+:$ics/kalender.ics" /n)," \
  "/i- $(peak "$ics/wiegenfestwacht" "/i-:$ics/kalender.ics" /n)"

# The windows: milliseconds from the start of the program until the X server maps its first
# window, twenty runs each, interleaved; medians and ratios.
echo
echo "== windows mapped (Xvfb, MapNotify)"
win="$work/windows"
mkdir -p "$win/fenster" "$win/box"
install_program "$win/fenster"
install_program "$win/box"
printf '%s Herr Max Mustermann\r\n' "$(date +%d.%m.1980)" >"$win/box/Wiegenfestwacht.dat"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
DISPLAY=$display python3 - "$win" "$qtwindow" <<'PY'
import os, re, select, statistics, subprocess, sys, time
win, qtwindow = sys.argv[1], sys.argv[2]
watch = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "substructure"],
                         stdout=subprocess.PIPE)
fd = watch.stdout.fileno()
def events(timeout):
    """The lines xev printed within the timeout (read from the descriptor: no buffer of
    Python's hides a line from select)."""
    if not select.select([fd], [], [], timeout)[0]:
        return []
    return os.read(fd, 65536).decode(errors="replace").splitlines()
def drain(seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        events(0.05)
def mapped_after(command):
    """Milliseconds until the command's first window is mapped, and the running program."""
    start = time.monotonic()
    program = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while time.monotonic() - start < 20:
        if any(line.startswith("MapNotify") for line in events(0.5)):
            return (time.monotonic() - start) * 1000, program
    return None, program
drain(0.5)
# The configuration window's size on this screen, for a minimal window of the same size.
_, program = mapped_after([f"{win}/fenster/wiegenfestwacht"])
time.sleep(0.5)
tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
sizes = [(int(w), int(h)) for w, h in re.findall(r'"Wiegenfestwacht":.*?\s(\d+)x(\d+)\+', tree)]
size = max(sizes, key=lambda s: s[0] * s[1], default=(800, 600))
program.kill()
program.wait()
drain(0.3)
same_size = f"minimal QMainWindow with a line of text, {size[0]}x{size[1]}"
commands = {
    "configuration window": [f"{win}/fenster/wiegenfestwacht"],
    "minimal QMainWindow": [qtwindow],
    "minimal QMainWindow with a line of text": [qtwindow, "text"],
    same_size: [qtwindow, "text", f"{size[0]}x{size[1]}"],
    "reminder message box": [f"{win}/box/wiegenfestwacht", "/g", "/n"],
    "minimal QMessageBox": [qtwindow, "box"],
}
times = {name: [] for name in commands}
# Every other round backwards: a start right after another is slower or faster by turns here.
for run in range(20):
    order = list(commands.items())
    if run % 2:
        order.reverse()
    for name, command in order:
        mapped, program = mapped_after(command)
        program.kill()
        program.wait()
        drain(0.3)
        if mapped is not None:
            times[name].append(mapped)
watch.kill()
med = {n: statistics.median(t) for n, t in times.items() if t}
for n, m in med.items():
    print(f"| {n} | {m:.1f} ms |")
pairs = [("configuration window", "minimal QMainWindow"),
         ("configuration window", "minimal QMainWindow with a line of text"),
         ("configuration window", same_size),
         ("reminder message box", "minimal QMessageBox")]
for a, b in pairs:
    if a in med and b in med:
        print(f"{a} ÷ {b}: {med[a] / med[b]:.2f}")
PY
load
