#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installation as `cmake --install` lays it out, and the installed program at work: an
# install into any prefix (--prefix P) or a staging folder (DESTDIR) writes only there; the
# command is a relative link into the private program folder; the desktop's files pass
# their validators; and the program run from the prefix keeps the lists in the user's data
# folder, never in the program folder or the current folder; its window, started from the
# menu entry, makes a list there and an autostart entry that runs the installed command.
# Usage: installed_test.sh <build tree>
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }
# Every file the install wrote lies in the prefix (the manifest names them without DESTDIR),
# and is there under the staging folder.
only_under() { # only_under <prefix> <staging folder or "">
  local outside
  outside=$(grep -v "^$1/" "$build/install_manifest.txt" || true)
  [ -z "$outside" ] || fail "installed outside $1: $outside"
  [ -s "$build/install_manifest.txt" ] || fail "nothing installed into $1"
  while IFS= read -r file; do
    [ -e "$2$file" ] || [ -L "$2$file" ] || fail "not installed: $2$file"
  done <"$build/install_manifest.txt"
}

# Staged for a package: everything under DESTDIR, at the configured prefix.
configured=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
DESTDIR=$work/stage cmake --install "$build" >/dev/null
only_under "$configured" "$work/stage"
[ -L "$work/stage$configured/bin/wiegenfestwacht" ] || fail "no command in the staged prefix"

# Into a prefix of its own, as a user installs without the package.
prefix=$work/prefix
program_dir=$prefix/lib/wiegenfestwacht
command=$prefix/bin/wiegenfestwacht
cmake --install "$build" --prefix "$prefix" >/dev/null
only_under "$prefix" ""
for part in wiegenfestwacht wiegenfestwacht-fenster.so wiegenfestwacht-hilfe.so \
  wiegenfestwacht-klang.so libwfw_eds.so \
  Wiegenfestwacht.pdf; do
  [ -f "$program_dir/$part" ] || fail "$part is not in the program folder"
done
link=$(readlink "$command" || true)
[[ $link == ../* ]] || fail "the command is no relative link: '$link'"
[ "$(realpath "$command")" = "$program_dir/wiegenfestwacht" ] ||
  fail "the command does not lead to the program"
share=$(dirname "$(dirname "$command")")/share
desktop=$share/applications/de.wiegenfestwacht.Wiegenfestwacht.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx 'Categories=Office;Calendar;' "$desktop" || fail "the menu entry's categories"
appstreamcli validate --no-net "$share/metainfo/de.wiegenfestwacht.Wiegenfestwacht.metainfo.xml" \
  >/dev/null || fail "appstreamcli validate"
for size in 16 32 48 256; do
  file "$share/icons/hicolor/${size}x$size/apps/wiegenfestwacht.png" |
    grep -q "PNG image data, $size x $size" || fail "icon of $size pixels"
done
[ -f "$share/icons/hicolor/scalable/apps/wiegenfestwacht.svg" ] || fail "scalable icon"
manual=$share/man/man1/wiegenfestwacht.1
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manual" 2>&1 >"$work/man.txt") ||
  fail "man -l"
[ -z "$warnings" ] || fail "the manual page has warnings: $warnings"
grep -q "Datenordner" "$work/man.txt" || fail "the manual page names the data folder"

# The installed program at work, as a normal user or as root alike.
mkdir -p "$work/home" "$work/elsewhere"
printf '14.12.1970 Herr Fremder\r\n' >"$work/elsewhere/Wiegenfestwacht.dat"
printf '12.12.2025 @Fremd vorbei\r\n' >"$work/elsewhere/Termine.dat"
before=$(cd "$program_dir" && ls -la --time-style=+)
export COMMAND=$command WORK=$work HERE=$here ENTRY=$desktop PATH=$prefix/bin:$PATH
bash -euo pipefail -c '
  cd "$WORK/elsewhere"
  unset XDG_DATA_HOME DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
  export HOME=$WORK/home TZ=Europe/Berlin WIEGENFESTWACHT_PIM_DIR=$WORK/no-store
  run() { "$HERE/../support/on_day" "2025-12-14 08:00:00" "$COMMAND" "$@"; }
  # The first run: no lists yet; the data folder is made for the user alone.
  run /g /n >"$WORK/first.out" 2>&1 || true
  # The lists in the data folder are read, and the expired entry goes from there.
  data=$HOME/.local/share/wiegenfestwacht
  printf "14.12.1980 Herr Max Mustermann\r\n" >"$data/Wiegenfestwacht.dat"
  printf "14.12.0000 Weihnachtsfeier\r\n12.12.2025 @Vorbei\r\n" >"$data/Termine.dat"
  run /g /t /n >"$WORK/second.out" 2>&1
  # XDG_DATA_HOME moves the data folder.
  export XDG_DATA_HOME=$WORK/xdg
  mkdir -p "$XDG_DATA_HOME/wiegenfestwacht"
  printf "14.12.0000 Anderer Ordner\r\n" >"$XDG_DATA_HOME/wiegenfestwacht/Termine.dat"
  run /t /n >"$WORK/third.out" 2>&1
  # The window from the menu entry, in a home of its own.
  export HOME=$WORK/window-home
  unset XDG_DATA_HOME XDG_CONFIG_HOME
  mkdir -p "$HOME"
  bash "$HERE/../support/on_desktop.sh" 1280x800 1 /usr/bin/python3 "$HERE/installed_window_test.py" \
    "$ENTRY" "$COMMAND" >"$WORK/window.log" 2>&1 || echo failed >"$WORK/window.failed"
' || fail "the run from the install folder ended early ($?)"
data=$work/home/.local/share/wiegenfestwacht
grep -q "Datei $data/Wiegenfestwacht.dat nicht gefunden" "$work/first.out" ||
  fail "the first run names the list in the data folder: $(cat "$work/first.out")"
[ "$(stat -c %a "$data")" = 700 ] || fail "the data folder is not made with mode 0700"
grep -q "hat Herr Max Mustermann seinen 45. Geburtstag" "$work/second.out" ||
  fail "the birthdays of the data folder: $(cat "$work/second.out")"
grep -q "Heute: Weihnachtsfeier" "$work/second.out" || fail "the appointments of the data folder"
grep -q "Fremd" "$work/second.out" && fail "the lists of the current folder were read"
[ "$(cat "$data/Termine.dat")" = "$(printf '14.12.0000 Weihnachtsfeier\r\n')" ] ||
  fail "the expired entry is purged in the data folder"
[ "$(cat "$work/elsewhere/Termine.dat")" = "$(printf '12.12.2025 @Fremd vorbei\r\n')" ] ||
  fail "the current folder's list was changed"
grep -q "Heute: Anderer Ordner" "$work/third.out" || fail "XDG_DATA_HOME: $(cat "$work/third.out")"
[ -e "$work/window.failed" ] &&
  fail "the window from the menu entry: $(grep -v dbus-daemon "$work/window.log" | tail -n 8)"
[ "$(cd "$program_dir" && ls -la --time-style=+)" = "$before" ] ||
  fail "something was written into the program folder"
[ "$failures" -eq 0 ] || exit 1
echo "installed layout and data folder as expected"
