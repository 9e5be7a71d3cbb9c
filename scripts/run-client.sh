#!/usr/bin/env bash
# Installs what is missing, builds, starts the simulator and runs the client against it.
#
# The client runs in ./run (its version file and alarm sound live there) with
# its own settings file, seeded with the simulator's demo member so that one
# press of Enter logs in, and with a simulated broker program beside it. Without a display it runs on a virtual one, logs in
# by itself and writes pictures of its windows to ./run.
# Extra arguments go to the client.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/setup-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default

mkdir -p run
cp assets/alarm.wav run/alarm.wav
settings=$root/run/settings.ini
if [ ! -f "$settings" ]; then
  printf '[KivoPex]\nUserID=demo\nPassWord=demo1234\nServerNo=0\nFontSize=0\nHtsWin=7\n' >"$settings"
  chmod 600 "$settings"
fi

sim_log=$root/run/sim.log
"$root/build/default/sim/kivopex-sim" --data-dir "$root/run/sim-data" --speed "${KIVOPEX_SIM_SPEED:-5}" \
  --no-console >"$sim_log" 2>&1 &
sim_pid=$!
trap 'kill $sim_pid 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  grep -q '^account ' "$sim_log" 2>/dev/null && break
  sleep 0.1
done
echo "simulator running (log: $sim_log)"

cd run
# A simulated Kiwoom 4989 order screen stands in for the broker's program: a
# double click on a stock types its code there.
client=("$root/build/default/src/kivopex" --settings "$settings" --simulated-broker 7)
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "${client[@]}" "$@"
else
  echo "no display: running on a virtual display and logging in by itself"
  xvfb-run -a -s "-screen 0 1440x900x24" "${client[@]}" --auto-connect \
    --login-screenshot "$root/run/login.png" --screenshot "$root/run/main.png" \
    --quit-after-screenshot "$@"
  echo "pictures of the windows: $root/run/login.png $root/run/main.png"
fi
