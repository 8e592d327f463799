#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The build command brings a tree of the same compiler up to date, whether CMake keeps the
# compiler as given (c++) or as a path; only a tree of another compiler starts afresh (and
# keeps the user's list file). CMake itself is a stand-in that notes its calls.
set -euo pipefail
scripts=${1:?usage: $0 <scripts folder>}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/project/scripts" "$work/tools"
cp "$scripts/build.sh" "$scripts/fresh_tree.sh" "$work/project/scripts/"
printf '#!/bin/sh\necho "cmake $*" >>"%s/calls"\n' "$work" >"$work/tools/cmake"
chmod +x "$work/tools/cmake"

failed=0
check() { # kind, cache line, whether the tree should start afresh
  local kind=$1 line=$2 afresh=$3 dir=build
  [ "$kind" = asan ] && dir=build-asan
  local tree=$work/project/$dir
  rm -rf "$tree" && mkdir -p "$tree/bin"
  printf '%s\n' "$line" >"$tree/CMakeCache.txt"
  touch "$tree/build.ninja"
  printf '14.12.1980 Herr Max Mustermann\r\n' >"$tree/bin/Wiegenfestwacht.dat"
  : >"$work/calls"
  PATH="$work/tools:$PATH" bash "$work/project/scripts/build.sh" "$kind" >/dev/null
  local was=kept
  [ -e "$tree/build.ninja" ] || was=afresh
  if [ "$was" != "$afresh" ] || ! [ -s "$tree/bin/Wiegenfestwacht.dat" ] ||
     [ "$(grep -c '^cmake --build' "$work/calls")" != 1 ]; then
    echo "$kind with '$line': $was, expected $afresh"
    failed=1
  fi
}
check normal 'CMAKE_CXX_COMPILER:UNINITIALIZED=c++' kept
check normal 'CMAKE_CXX_COMPILER:FILEPATH=/usr/bin/c++' kept
check normal 'CMAKE_CXX_COMPILER:FILEPATH=/usr/bin/clang++' afresh
check normal 'CMAKE_CXX_COMPILER:UNINITIALIZED=g++' afresh
check asan 'CMAKE_CXX_COMPILER:UNINITIALIZED=clang++' kept
check asan 'CMAKE_CXX_COMPILER:FILEPATH=/usr/bin/c++' afresh
[ "$failed" = 0 ] && echo "a tree of the same compiler is brought up to date, another starts afresh"
exit "$failed"
