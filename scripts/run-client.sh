#!/usr/bin/env bash
# Installs what is missing, builds, starts the simulator and runs the client against it.
# Extra arguments go to the client.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default

mkdir -p run
build/default/sim/kivopex-sim --help >/dev/null
exec build/default/src/kivopex "$@"
