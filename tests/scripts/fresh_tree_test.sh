#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A build tree started afresh keeps the user's list files and printable lists of its program
# folder, byte for byte, and loses everything the build made.
set -euo pipefail
fresh_tree=${1:?usage: $0 <scripts/fresh_tree.sh>}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/build
mkdir -p "$tree/bin" "$tree/src/ui/CMakeFiles"
printf '14.12.1980 Herr Max Mustermann\r\n' >"$tree/bin/Wiegenfestwacht.dat"
printf '24.12.0000 Christi Geburt\r\n\xe4' >"$tree/bin/Termine.dat"
for list in Geburtstagsliste.txt Geburtstagsliste.tex Geburtstagsliste.pdf Telefonliste.rtf; do
  echo "$list" >"$tree/bin/$list"
done
touch "$tree/CMakeCache.txt" "$tree/build.ninja" "$tree/src/ui/CMakeFiles/a.o" \
  "$tree/bin/wiegenfestwacht" "$tree/bin/wiegenfestwacht-fenster.so" "$tree/bin/Wiegenfestwacht.pdf" \
  "$tree/bin/ui_tests"
(cd "$tree/bin" && sha256sum -- *.dat Geburtstagsliste.* Telefonliste.*) >"$work/kept.sha256"

bash "$fresh_tree" "$tree"

(cd "$tree/bin" && sha256sum --quiet -c "$work/kept.sha256")
left=$(cd "$tree" && find . -mindepth 1 | sort | tr '\n' ' ')
expected="./bin ./bin/Geburtstagsliste.pdf ./bin/Geburtstagsliste.tex ./bin/Geburtstagsliste.txt ./bin/Telefonliste.rtf ./bin/Termine.dat ./bin/Wiegenfestwacht.dat "
if [ "$left" != "$expected" ]; then
  echo "left in the tree: $left" >&2
  echo "expected:         $expected" >&2
  exit 1
fi
echo "the user's files stayed, the build's went"
