#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on a copy of
# its corpus (fuzz/corpus/<name>/). FUZZ_SECONDS sets the time per target.
set -euo pipefail
cd "$(dirname "$0")/.."
shopt -s nullglob
sources=(fuzz/*_fuzz.cpp)
((${#sources[@]})) || exit 0
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DWFW_FUZZ=ON >/dev/null
targets=()
for source in "${sources[@]}"; do
  name=$(basename "$source" _fuzz.cpp)
  targets+=("fuzz_$name")
done
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"
for source in "${sources[@]}"; do
  name=$(basename "$source" _fuzz.cpp)
  work=$(mktemp -d)
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/"
  echo "== fuzzing $name for ${FUZZ_SECONDS:-30} s"
  ASAN_OPTIONS=detect_leaks=0 "build-fuzz/bin/fuzz_$name" -max_total_time="${FUZZ_SECONDS:-30}" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 "$work" 2>"$work.log" || {
    tail -n 60 "$work.log"; echo "fuzzing $name found a crash" >&2; exit 1; }
  rm -rf "$work" "$work.log"
done
