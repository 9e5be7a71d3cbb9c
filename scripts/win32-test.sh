#!/usr/bin/env bash
# The broker link on real Windows windows: installs what is missing, cross-
# builds build/win32 with MinGW-w64 and runs the tests labelled win32 under
# Wine on a virtual display. Arguments go to ctest (e.g. -R Entry3).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/win32-setup.sh

build=build/win32
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DKIVOPEX_WIN32_LINK_ONLY=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2

export WINEPREFIX="$PWD/$build/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
wineserver=/usr/lib/wine/wineserver
stop_wine() { timeout 30 "$wineserver" -k 2>/dev/null || true; }
trap stop_wine EXIT

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the Wine prefix $WINEPREFIX" >&2
  timeout 300 xvfb-run -a sh -c '"$1" wineboot --init && "$2" -w' sh \
    "$build/wine-run.sh" "$wineserver" >/dev/null 2>&1
fi

# One X display for all tests. A program of the session runs all the while
# (hold_session.exe), so that Wine keeps its server and service processes up
# between the test programs instead of starting them anew for each; Wine's
# server and every process of it are ended before the display goes.
# Wine's services are started once, by a program that ends at once, before
# the session program and the tests' own programs start.
status=0
timeout 1800 xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  build=$1 wineserver=$2; shift 2
  timeout 300 "$build/wine-run.sh" "$build/tests/win32/hold_session.exe" 0
  "$build/wine-run.sh" "$build/tests/win32/hold_session.exe" 1800 &
  ctest --test-dir "$build" -L win32 --output-on-failure "$@"; status=$?
  "$wineserver" -k; wait; exit $status' sh "$build" "$wineserver" "$@" || status=$?

# The measured tag search, when it ran.
grep -h -E "^(windows on the desktop|full tag search|by listing|by probing|probing / listing)" \
  "$build/Testing/Temporary/LastTest.log" 2>/dev/null || true
exit $status
