#!/usr/bin/env bash
# The Windows client's tests: builds what is missing (scripts/windows-build.sh)
# and runs the tests labelled windows: kivopex.exe under Wine on a virtual
# display against kivopex-sim running natively. Arguments go to ctest
# (e.g. -R update). KIVOPEX_PICTURE_DIR=<folder> keeps the tests' pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/wine-prefix.sh

scripts/windows-build.sh
build=build/windows
prepare_wine_prefix "$build"
wineserver=/usr/lib/wine/wineserver
trap 'timeout 30 "$wineserver" -k 2>/dev/null || true' EXIT

# One X display for all tests, and a program that keeps Wine's session up
# between them (see scripts/win32-test.sh).
timeout 1800 xvfb-run -a -s "-screen 0 1600x1024x24" sh -c '
  build=$1 wineserver=$2; shift 2
  timeout 300 "$build/wine-run.sh" "$build/tests/win32/hold_session.exe" 0
  "$build/wine-run.sh" "$build/tests/win32/hold_session.exe" 1800 &
  ctest --test-dir "$build" -L windows --output-on-failure "$@"; status=$?
  "$wineserver" -k; wait; exit $status' sh "$build" "$wineserver" "$@"
