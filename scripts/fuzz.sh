#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs each libFuzzer target of the sanitizer tree (build-asan/bin/fuzz_<name>, from
# fuzz/<name>_fuzz.cpp) over its corpus (fuzz/corpus/<name>/) and then fuzzes it for a
# bounded time: FUZZ_SECONDS each (default 20). Build the tree first (scripts/build.sh asan).
set -euo pipefail
cd "$(dirname "$0")/.."
shopt -s nullglob
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
status=0
for source in fuzz/*_fuzz.cpp; do
  name=$(basename "$source" _fuzz.cpp)
  target=build-asan/bin/fuzz_$name
  [ -x "$target" ] || { echo "$target is missing: run scripts/build.sh asan" >&2; exit 1; }
  work=$(mktemp -d)
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/"
  echo "== fuzzing $name for ${FUZZ_SECONDS:-20} s"
  if ! "$target" -max_total_time="${FUZZ_SECONDS:-20}" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=0 "$work" 2>"$work.log"; then
    tail -n 60 "$work.log"
    echo "fuzzing $name found a crash" >&2
    status=1
  fi
  rm -rf "$work" "$work.log"
done
exit $status
