#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian source and binary packages from the working tree:
# scripts/package.sh [output folder] (default build-deb/). The tests are not run again (they
# ran in the test command); the packages land in the output folder, the .deb's name printed
# last.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build-deb}")
# dpkg-buildpackage writes beside the source folder: a copy of the tracked files in the
# output folder keeps the checkout clean and its build trees out of the package.
rm -rf "$out/quelle"
mkdir -p "$out/quelle"
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
  tar --null -T - -cf - | tar -xf - -C "$out/quelle"
rm -f "$out"/wiegenfestwacht_* "$out"/wiegenfestwacht-dbgsym_*
export DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)"
# A compiler cache, where there is one, shortens the next package build.
if command -v ccache >/dev/null && [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ]; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
(cd "$out/quelle" && dpkg-buildpackage -us -uc >"$out/bau.log" 2>&1) || {
  tail -n 40 "$out/bau.log" >&2
  echo "Paketbau fehlgeschlagen, ganzes Protokoll: $out/bau.log" >&2
  exit 1
}
ls "$out"/wiegenfestwacht_*.deb
