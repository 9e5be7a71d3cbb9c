#!/usr/bin/env bash
# Idle cost: the CPU that the real kivopex program uses while it is logged in
# and no records arrive, as a share of one core. kivopex-sim runs with its
# market feed silent (connections accepted, nothing sent) and no strategy is
# chosen; the client runs on the offscreen platform. After the login and a
# settling time, the client's user and system time (/proc/PID/stat) is read
# at the start and the end of the measured span.
#
#   bench/idle_cost.sh [BUILD_DIR] [SECONDS]     (default build/default, 60)
#
# Prints the samples and a last line "idle_cost_percent=P".
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$(cd "${1:-build/default}" && pwd)
seconds=${2:-60}
sim_bin=$build_dir/sim/kivopex-sim
client_bin=$build_dir/src/kivopex

work=$(mktemp -d "${TMPDIR:-/tmp}/kivopex-idle.XXXXXX")
sim_pid=
client_pid=
cleanup() {
  [ -n "$client_pid" ] && kill "$client_pid" 2>/dev/null || true
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$sim_bin" --no-console --data-dir "$work/sim" --account-port 0 --web-port 0 --market-port 0 \
  --strategy-port 0 --market-fault silent >"$work/sim.out" 2>"$work/sim.log" &
sim_pid=$!
port() { sed -n "s/^$1 127\.0\.0\.1:\([0-9]*\)$/\1/p" "$work/sim.out"; }
for _ in $(seq 100); do
  [ -n "$(port strategy)" ] && break
  sleep 0.1
done
[ -n "$(port strategy)" ] || { echo "idle_cost: the simulator did not start" >&2; exit 2; }

mkdir -p "$work/run"
printf '[KivoPex]\nUserID=demo\nPassWord=demo1234\nServerNo=0\nFontSize=0\nHtsWin=0\n' >"$work/settings.ini"
(cd "$work/run" && QT_QPA_PLATFORM=offscreen exec "$client_bin" --settings "$work/settings.ini" \
  --account-port "$(port account)" --market-port "$(port market)" \
  --strategy-port "$(port strategy)" --web-base "http://127.0.0.1:$(port web)" --auto-connect) \
  >"$work/client.log" 2>&1 &
client_pid=$!
for _ in $(seq 200); do
  grep -q "login demo .*accepted" "$work/sim.log" && break
  sleep 0.1
done
grep -q "login demo .*accepted" "$work/sim.log" || { echo "idle_cost: no login" >&2; exit 2; }
sleep 5  # the main window settles: first paint, strategy list

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$client_pid/stat"; }
hz=$(getconf CLK_TCK)
start_ticks=$(cpu_ticks)
start_ns=$(date +%s%N)
sleep "$seconds"
end_ticks=$(cpu_ticks)
end_ns=$(date +%s%N)
kill -0 "$client_pid" 2>/dev/null || { echo "idle_cost: the client ended" >&2; exit 2; }

awk -v t="$(( end_ticks - start_ticks ))" -v hz="$hz" -v ns="$(( end_ns - start_ns ))" 'BEGIN {
  cpu = t / hz; wall = ns / 1e9;
  printf "logged-in client, no records: %.2f s of CPU in %.1f s (%d clock ticks of 1/%d s;", cpu, wall, t, hz;
  printf " one tick is %.3f %% of a core over this span)\n", 100 / hz / wall;
  printf "idle_cost_percent=%.3f\n", 100 * cpu / wall;
}'
