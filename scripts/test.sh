#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (unit, widget, e2e).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default "$@"
