#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building and running need, builds the program (without its tests) and
# starts it with the given parameters.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh normal -DWFW_TESTS=OFF -DWFW_BENCH=OFF
exec build/bin/wiegenfestwacht "$@"
