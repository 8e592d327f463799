#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a user gets it: built once, checked by lintian and the desktop's
# validators, then installed into a fresh Debian 12 root with only its declared dependencies
# and used there by a normal user: the reminder in a terminal from the data folder, the
# window from the menu entry making a list from its template and an autostart entry that
# runs the installed command; nothing is written into /usr.
# Usage: installed_package_test.sh   (from the test command; root for the fresh root)
set -euo pipefail
cd "$(dirname "$0")/../.."
source_dir=$PWD
out=$source_dir/build-deb
cache=/var/cache/wiegenfestwacht-test
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }
step() { echo "-- $1 (at $((SECONDS / 60)) min $((SECONDS % 60)) s)"; }

step "package"
deb=$(bash scripts/package.sh "$out" | tail -n 1)
step "lintian"
lintian --fail-on error,warning "$deb" || fail "lintian reports errors or warnings on the binary package"
lintian --fail-on error,warning "$out"/wiegenfestwacht_*.dsc ||
  fail "lintian reports errors or warnings on the source package"
unpacked=$out/inhalt
rm -rf "$unpacked"
dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked/usr/share/applications/de.wiegenfestwacht.Wiegenfestwacht.desktop" ||
  fail "desktop-file-validate"
appstreamcli validate --no-net \
  "$unpacked/usr/share/metainfo/de.wiegenfestwacht.Wiegenfestwacht.metainfo.xml" >/dev/null ||
  fail "appstreamcli validate"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$unpacked/usr/share/man/man1/wiegenfestwacht.1.gz" 2>&1 >/dev/null) ||
  fail "man -l"
[ -z "$warnings" ] || fail "the manual page has warnings: $warnings"

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: needs root (the fresh Debian root is a chroot)"
  [ "$failures" -eq 0 ]
  exit
fi

# The fresh root's base (Debian 12 with apt, from the machine's own sources) is made once
# and kept; each run unpacks it anew. The downloaded packages are kept too, keyed by name
# and version by apt itself.
step "fresh root"
mkdir -p "$cache/archives/partial"
sources=
for file in /etc/apt/sources.list.d/*.sources /etc/apt/sources.list; do
  [ -s "$file" ] && { sources=$file; break; }
done
[ -n "$sources" ] || { echo "no apt sources on this machine" >&2; exit 1; }
key=$(sha256sum <"$sources" | cut -c1-16)
base=$cache/bookworm-$key.tar
if ! [ -s "$base" ]; then
  rm -f "$cache/neu.tar"
  mmdebstrap --quiet --variant=apt --include=ca-certificates bookworm "$cache/neu.tar" "$sources"
  mv "$cache/neu.tar" "$base"
fi
root=$(mktemp -d /var/tmp/wiegenfestwacht-root.XXXXXX)
cleanup() {
  for m in var/cache/apt/archives dev proc; do
    mountpoint -q "$root/$m" && umount -l "$root/$m"
  done
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT
tar -xf "$base" -C "$root"
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --bind "$cache/archives" "$root/var/cache/apt/archives"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 \
  DEBIAN_FRONTEND=noninteractive "$@"; }
cp "$deb" "$root/tmp/"
in_root apt-get update -qq
# Only what the package declares, as apt resolves it (without the Recommends, so that a
# missing dependency cannot hide behind one).
step "install"
in_root apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")" >/dev/null
missing=$(in_root bash -c 'for f in /usr/lib/wiegenfestwacht/*; do
  [ "${f##*/}" = libwfw_eds.so ] && continue
  file=$(head -c 4 "$f" | od -An -c | tr -d " ")
  [ "$file" = "177ELF" ] && ldd "$f" | grep "not found" | sed "s|^|$f: |"
done; true')
[ -z "$missing" ] || fail "libraries the package does not pull in: $missing"

step "reminder in a terminal"
# A normal user (the base has no useradd).
echo 'anna:x:1000:1000::/home/anna:/bin/bash' >>"$root/etc/passwd"
echo 'anna:x:1000:' >>"$root/etc/group"
echo 'anna:*:20000:0:99999:7:::' >>"$root/etc/shadow"
install -d -o 1000 -g 1000 -m 0755 "$root/home/anna"
# The root has no time zones: both sides count in UTC.
today=$(TZ=UTC date +%d.%m)
year=$(TZ=UTC date +%Y)
in_root runuser -u anna -- env HOME=/home/anna wiegenfestwacht /g /n >"$out/erster.txt" 2>&1 || true
grep -q "Datei /home/anna/.local/share/wiegenfestwacht/Wiegenfestwacht.dat nicht gefunden" \
  "$out/erster.txt" || fail "the first run names the data folder: $(cat "$out/erster.txt")"
data=$root/home/anna/.local/share/wiegenfestwacht
[ "$(stat -c %a "$data" 2>/dev/null)" = 700 ] || fail "the data folder is made with mode 0700"
printf '%s.1980 Herr Max Mustermann\r\n' "$today" >"$data/Wiegenfestwacht.dat"
printf '%s.0000 Zahnarzt\r\n' "$today" >"$data/Termine.dat"
in_root chown -R anna: /home/anna/.local/share/wiegenfestwacht
touch "$root/tmp/vorher"
in_root runuser -u anna -- env HOME=/home/anna TZ=UTC wiegenfestwacht /g /t /n \
  >"$out/erinnerung.txt" 2>&1 || fail "the reminder ended with an error"
grep -q "Heute, am $today.$year, hat Herr Max Mustermann seinen $((year - 1980)). Geburtstag" \
  "$out/erinnerung.txt" || fail "the birthday from the data folder: $(cat "$out/erinnerung.txt")"
grep -q "Heute: Zahnarzt" "$out/erinnerung.txt" || fail "the appointment from the data folder"
# Root, too, keeps its lists in its own data folder.
in_root env HOME=/root wiegenfestwacht /t /n >"$out/root.txt" 2>&1 || true
grep -q "Datei /root/.local/share/wiegenfestwacht/Termine.dat nicht gefunden" "$out/root.txt" ||
  fail "root's run names root's data folder: $(cat "$out/root.txt")"
written=$(find "$root/usr" -newer "$root/tmp/vorher" -not -type d | sed "s|^$root||" | head)
[ -z "$written" ] || fail "written into /usr: $written"

step "window from the menu entry"
in_root apt-get install -y -qq --no-install-recommends xvfb xauth openbox x11-utils dbus \
  at-spi2-core python3-pyatspi libglib2.0-bin >/dev/null
mkdir -p "$root/tmp/tests"
cp -r tests/support tests/app "$root/tmp/tests/"
touch "$root/tmp/vorher"
install -d -o 1000 -g 1000 -m 0755 "$root/home/anna/fenster"
in_root runuser -u anna -- env HOME=/home/anna/fenster TZ=UTC \
  bash /tmp/tests/support/on_desktop.sh 1280x800 1 /usr/bin/python3 \
  /tmp/tests/app/installed_window_test.py \
  /usr/share/applications/de.wiegenfestwacht.Wiegenfestwacht.desktop /usr/bin/wiegenfestwacht ||
  fail "the window from the menu entry"
written=$(find "$root/usr" -newer "$root/tmp/vorher" -not -type d | sed "s|^$root||" | head)
[ -z "$written" ] || fail "written into /usr: $written"
step "done"
[ "$failures" -eq 0 ] || exit 1
echo "the package installs and works in a fresh Debian 12"
