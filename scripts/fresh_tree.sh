#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Empties a build tree so that it is configured afresh: scripts/fresh_tree.sh <tree>. The
# user's list files and printable lists in its program folder (bin/) stay where they are.
set -euo pipefail
tree=${1:?usage: $0 <tree>}
[ -d "$tree" ] || exit 0
shopt -s nullglob dotglob
for entry in "$tree"/*; do
  [ "$entry" = "$tree/bin" ] || rm -rf -- "$entry"
done
for entry in "$tree"/bin/*; do
  case ${entry##*/} in
    # The lists, their recovery copies and the printable lists with what TeX made of them.
    *.dat | *.dat.* | .*.dat* | Geburtstagsliste.* | Telefonliste.*) ;;
    *) rm -rf -- "$entry" ;;
  esac
done
