#!/usr/bin/env bash
# Runs the client against the simulator on a virtual display, unattended, and
# writes the pictures in docs/: the login window, the main window with live
# lists and the code a double click sent to the simulated broker program, the
# strategy tab with a live result, the large layout, and a flashing row in two
# consecutive ticks.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/setup-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default

work=$(mktemp -d)
trap 'kill $sim_pid 2>/dev/null || true; rm -rf "$work"' EXIT
cp assets/alarm.wav "$work/"
build/default/sim/kivopex-sim --data-dir "$work/sim-data" --speed 20 --seed 3 --no-console \
  >"$work/sim.log" 2>&1 &
sim_pid=$!
for _ in $(seq 50); do grep -q '^strategy ' "$work/sim.log" 2>/dev/null && break; sleep 0.1; done

shoot() {  # shoot SETTINGS-LINES ARGS...
  local settings=$work/settings.ini
  printf '[KivoPex]\nUserID=demo\nPassWord=demo1234\nServerNo=0\n%s\n' "$1" >"$settings"
  shift
  (cd "$work" && xvfb-run -a -s "-screen 0 1600x1000x24" "$root/build/default/src/kivopex" \
    --settings "$settings" --auto-connect --quit-after-screenshot "$@")
}

shoot $'FontSize=0\nHtsWin=7' --simulated-broker 7 --double-click-row 1 --screenshot-delay 6000 \
  --login-screenshot "$root/docs/login-window.png" --screenshot "$root/docs/main-window.png" \
  --broker-screenshot "$root/docs/simulated-broker.png"
shoot $'FontSize=0\nHtsWin=0' --tab 5 --choose-strategy 1 --screenshot-delay 5000 \
  --screenshot "$root/docs/strategy-tab.png"
shoot $'FontSize=2\nHtsWin=0' --screenshot-delay 5000 --screenshot "$root/docs/large-layout.png"
QT_QPA_PLATFORM=offscreen build/default/tests/widget/flash_snapshot "$root/docs"
echo "pictures written to docs/"
