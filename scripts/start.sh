#!/usr/bin/env bash
# Sets up everything, builds, and starts the program with the given parameters.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh normal
exec build/bin/wiegenfestwacht "$@"
