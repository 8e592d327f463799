#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# documents_agree_test.sh SOURCE_DIR PROGRAM: the version is the CMake project's, and the
# manual page, the AppStream release, the package's changelog and --version say the same;
# every parameter the usage text (--help) explains is in the manual page and in the
# README's table of parameters.
set -euo pipefail
source_dir=$1
program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
manual=$source_dir/resources/linux/wiegenfestwacht.1
metainfo=$source_dir/resources/linux/de.wiegenfestwacht.Wiegenfestwacht.metainfo.xml
readme=$source_dir/README.md

version=$(sed -n 's/^project(Wiegenfestwacht VERSION \([0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || fail "no project version in CMakeLists.txt"

th=$(grep -m 1 '^\.TH ' "$manual")
[[ "$th" == *"\"Wiegenfestwacht $version\""* ]] || fail "manual page: $th (project: $version)"
release=$(grep -m 1 -o '<release version="[^"]*"' "$metainfo")
[ "$release" = "<release version=\"$version\"" ] || fail "AppStream: $release (project: $version)"
changelog=$(head -n 1 "$source_dir/debian/changelog")
# A Debian revision (-1) may follow the upstream version.
[[ "$changelog" =~ ^wiegenfestwacht\ \(${version//./\\.}(-[0-9.]+)?\)\  ]] ||
  fail "debian/changelog: $changelog (project: $version)"
printed=$(unset DISPLAY WAYLAND_DISPLAY; "$program" --version)
[ "$printed" = "Wiegenfestwacht $version" ] || fail "--version: $printed (project: $version)"

# The parameters as the usage text explains them ("/r# : ..."), a file name after /i: left
# out; --help and --version, which the usage text itself answers, beside them.
(unset DISPLAY WAYLAND_DISPLAY; "$program" --help) >"$work/help"
mapfile -t parameters < <(sed -n 's/^\(\/[^ ]*\) : .*/\1/p' "$work/help" | sed 's/^\(\/i:\).*/\1/')
[ "${#parameters[@]}" -ge 5 ] || fail "no parameters read from --help: $(cat "$work/help")"
parameters+=(--help --version)
LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$manual" >"$work/man.txt" 2>/dev/null ||
  fail "man -l $manual"
table=$(sed -n '/^## Parameters/,/^## /p' "$readme")
missing=
for parameter in "${parameters[@]}"; do
  grep -qF -- "$parameter" "$work/man.txt" || missing+=" manual page: $parameter;"
  grep -qF -- "\`$parameter" <<<"$table" || missing+=" README: $parameter;"
done
[ -z "$missing" ] || fail "missing:$missing"
echo "version $version everywhere; ${#parameters[@]} parameters in the manual page and README"
