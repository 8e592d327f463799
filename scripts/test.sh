#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up everything, checks the formatting, builds the normal tree and the sanitizer tree
# (warnings are errors in both), runs every test in both, then runs each fuzz target over
# its corpus and fuzzes it for a bounded time, and builds the Debian package and tries it in
# a fresh Debian 12 root; ends with one line counting all tests.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests || exit 1
# libfaketime (the whole-program tests' fixed day) comes before the sanitizer runtime; the
# sanitizer's allocator must then not read the clock, or the two wait for each other at start.
export ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0:allocator_release_to_os_interval_ms=-1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
passed=0
failed=0
phase() { echo "== $1 (at $((SECONDS / 60)) min $((SECONDS % 60)) s)"; }
check() { # check <what> <command...>: one counted test outside CTest
  if "${@:2}"; then passed=$((passed + 1)); else failed=$((failed + 1)); status=1; echo "$1 failed"; fi
}

phase formatting
check formatting bash -c 'git ls-files -z "*.cpp" "*.h" | xargs -0 clang-format --dry-run --Werror'
# Every source file names its licence.
check licence-lines bash -c '! git ls-files -z "*.cpp" "*.h" "*.sh" "*.py" "*CMakeLists.txt" |
  xargs -0 grep -L "SPDX-License-Identifier: GPL-3.0-or-later" | grep .'

log=$(mktemp)
for kind in normal asan; do
  phase "build ($kind)"
  # The start command may have left the tree without its tests.
  options=(-DWFW_WERROR=ON -DWFW_TESTS=ON)
  [ "$kind" = normal ] && options+=(-DWFW_BENCH=ON)
  bash scripts/build.sh "$kind" "${options[@]}" || { echo "build ($kind) failed"; exit 1; }
  dir=build; [ "$kind" = asan ] && dir=build-asan
  phase "tests ($kind build)"
  ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 600 2>&1 | tee "$log"
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
  summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$summary" ]; then status=1; continue; fi
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
  bad=$(sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/' <<<"$summary")
  passed=$((passed + total - bad))
  failed=$((failed + bad))
done
rm -f "$log"

phase fuzzing
check fuzzing bash scripts/fuzz.sh
phase "package in a fresh Debian 12"
check package bash tests/package/installed_package_test.sh
phase done
echo "tests: $passed passed, $failed failed"
exit $status
