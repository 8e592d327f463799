#!/usr/bin/env bash
# Sets up everything, builds the normal and the sanitizer tree, and runs every test in both.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for kind in normal asan; do
  bash scripts/build.sh "$kind"
  dir=build; [ "$kind" = asan ] && dir=build-asan
  echo "== tests ($kind build)"
  ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 600 || status=1
done
echo "== fuzzing"
bash scripts/fuzz.sh || status=1
exit $status
