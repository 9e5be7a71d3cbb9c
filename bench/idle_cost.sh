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
name=idle_cost
source scripts/lib/sim-session.sh
session_start_simulator "$sim_bin" --market-fault silent
session_start_client "$client_bin"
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
