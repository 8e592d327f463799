#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# help_version_test.sh PROGRAM: --help prints the usage text and --version the name and
# version on standard output and end with 0, also among other parameters. Run in a terminal
# and on a display of its own (on_display.sh): there, too, no window may open, so a run that
# opened one would hang until the time limit.
set -euo pipefail
program=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cp "$program" "$work/wiegenfestwacht"
cp "$(dirname "$program")"/wiegenfestwacht-*.so "$work/"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
[ -n "${DISPLAY:-}" ] && where="on display $DISPLAY" || where="in a terminal"

run() { # run ARGUMENTS...: the program's output in out, its errors in err, its status in rc
  rc=0
  timeout 30 "$work/wiegenfestwacht" "$@" >"$work/out" 2>"$work/err" </dev/null || rc=$?
}

for arguments in "--help" "/g --help" "--version --help" "/x --help"; do
  # shellcheck disable=SC2086 # each case is its own words
  run $arguments
  [ "$rc" = 0 ] || fail "$arguments $where: exit status $rc, errors: $(cat "$work/err")"
  [ ! -s "$work/err" ] || fail "$arguments $where: errors $(cat "$work/err")"
  head -n 1 "$work/out" | grep -qx "Ein richtiger Programmaufruf muss so aussehen:" ||
    fail "$arguments $where: no usage text: $(cat "$work/out")"
  grep -qxF "/g : Benutze die Datei $work/Wiegenfestwacht.dat" "$work/out" ||
    fail "$arguments $where: the usage text names the data folder"
  tail -n 1 "$work/out" | grep -qx "Lesen Sie auch die Hilfe zum Programm!" ||
    fail "$arguments $where: the usage text ends with the hint to the help"
  ! grep -q $'\r' "$work/out" || fail "$arguments $where: CR in the output"
done

for arguments in "--version" "/g /t --version"; do
  # shellcheck disable=SC2086
  run $arguments
  [ "$rc" = 0 ] || fail "$arguments $where: exit status $rc"
  [ "$(cat "$work/out")" = "Wiegenfestwacht $version" ] ||
    fail "$arguments $where: printed '$(cat "$work/out")', not 'Wiegenfestwacht $version'"
  [ ! -s "$work/err" ] || fail "$arguments $where: errors $(cat "$work/err")"
done

# Standard output that cannot take the text is a failure, not a silent success.
if [ -e /dev/full ]; then
  rc=0
  "$work/wiegenfestwacht" --help >/dev/full 2>/dev/null || rc=$?
  [ "$rc" != 0 ] || fail "--help into a full disk ended with 0"
fi
echo "--help and --version $where: on standard output, exit status 0"
