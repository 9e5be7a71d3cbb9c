#!/usr/bin/env bash
# Builds the Windows client: installs what is missing, builds Qt for Windows
# into the user's cache when it is not there yet (scripts/build-qt-windows.sh,
# about 20 minutes the first time), then cross-builds build/windows with the
# windows preset: kivopex.exe, KivoPexSetup.exe and the programs of the tests.
# The simulator the tests and the demo run against is built for this machine
# (build/default). Prints nothing but progress; ends non-zero on failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh
scripts/win32-setup.sh
KIVOPEX_QT_WINDOWS="$(scripts/build-qt-windows.sh)"
export KIVOPEX_QT_WINDOWS

cmake --preset windows >/dev/null
cmake --build --preset windows
cmake --preset default >/dev/null
cmake --build --preset default --target kivopex-sim
