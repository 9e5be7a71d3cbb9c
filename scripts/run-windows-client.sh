#!/usr/bin/env bash
# The Windows client against the simulator: builds what is missing
# (scripts/windows-build.sh; the first build of Qt for Windows takes about 20
# minutes), starts kivopex-sim natively, the fake broker program and
# kivopex.exe under Wine. The simulator serves KivoPexSetup.exe as its setup
# program. The demo member is remembered in the per-user registry key, and
# the broker screen is entry 7 of the fake broker.
#
# With a display the client runs there for you to use. Without one it runs on
# a virtual display, logs in by itself, double-clicks the first stock row and
# writes docs/windows-client.png (the main window) and docs/windows-broker.png
# (the screen: the broker program holding the typed code).
# Extra arguments go to the client.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
if [ -z "${DISPLAY:-}" ]; then
  echo "no display: running on a virtual display and logging in by itself"
  exec xvfb-run -a -s "-screen 0 1600x1024x24" env KIVOPEX_UNATTENDED=1 "$0" "$@"
fi
source scripts/lib/wine-prefix.sh

scripts/windows-build.sh
build=build/windows
prepare_wine_prefix "$build"
run="$root/run-windows"
mkdir -p "$run"

"$root/build/default/sim/kivopex-sim" --data-dir "$run/sim-data" --speed "${KIVOPEX_SIM_SPEED:-5}" \
  --setup-program "$root/$build/KivoPexSetup.exe" --no-console >"$run/sim.log" 2>&1 &
sim_pid=$!
trap 'kill $sim_pid 2>/dev/null || true; timeout 30 /usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT
for _ in $(seq 50); do grep -q '^strategy ' "$run/sim.log" 2>/dev/null && break; sleep 0.1; done
echo "simulator running (log: $run/sim.log)"

session() {  # session CLIENT-ARGS...: the fake broker, the registry values, then the client
  local wine_run="$root/$build/wine-run.sh" key='HKCU\Software\KivoSystem\KivoPex'
  "$wine_run" "$root/$build/tests/win32/fake_broker.exe" --report 'Z:\tmp\kivopex-broker.txt' \
    --lifetime 3600 >/dev/null 2>&1 &
  "$wine_run" reg add "$key" /v UserID /t REG_SZ /d demo /f >/dev/null
  "$wine_run" reg add "$key" /v PassWord /t REG_SZ /d demo1234 /f >/dev/null
  "$wine_run" reg add "$key" /v HtsWin /t REG_SZ /d 7 /f >/dev/null
  (cd "$run" && "$wine_run" "$root/$build/src/kivopex.exe" "$@")
}

if [ -z "${KIVOPEX_UNATTENDED:-}" ]; then
  session "$@"
else
  # The screen is taken twice: with the main window up and its lists filled,
  # and after the double click, which brings the broker program up.
  session --auto-connect --double-click-row 1 --screenshot-delay 10000 --quit-after-screenshot \
    --screenshot "Z:${run//\//\\}\\main-window.png" "$@" &
  client=$!
  for _ in $(seq 600); do grep -q "login demo .*accepted" "$run/sim.log" && break; sleep 0.1; done
  sleep 6
  import -window root "$root/docs/windows-client.png"
  wait $client
  import -window root "$root/docs/windows-broker.png"
  echo "pictures: $root/docs/windows-client.png $root/docs/windows-broker.png"
fi
