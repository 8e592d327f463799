#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds one build tree: scripts/build.sh [normal|asan] [cmake options...]
#   normal: build/, the program as users build it (the default compiler, optimised).
#   asan:   build-asan/, clang at -O1 with AddressSanitizer, UndefinedBehaviorSanitizer and
#           the libFuzzer targets, for the test command.
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-normal}
shift || true
case "$kind" in
  normal) dir=build; compiler=c++
    flags=() ;;
  asan) dir=build-asan; compiler=clang++
    flags=(-DWFW_SANITIZE=ON -DWFW_FUZZ=ON -DWFW_BENCH=OFF -DCMAKE_BUILD_TYPE=Sanitize
           "-DCMAKE_CXX_FLAGS_SANITIZE=-O1 -gline-tables-only") ;;
  *) echo "usage: $0 [normal|asan] [cmake options...]" >&2; exit 2 ;;
esac
# A tree configured for another compiler starts afresh, keeping the user's files that lie in
# its program folder. CMake keeps the compiler as it was given (c++) or as a path
# (/usr/bin/c++); a tree of the same compiler is only brought up to date.
if [ -f "$dir/CMakeCache.txt" ] &&
   ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=\(.*/\)\{0,1\}$compiler\$" "$dir/CMakeCache.txt"; then
  bash scripts/fresh_tree.sh "$dir"
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" "${flags[@]}" "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
