#!/usr/bin/env bash
# Builds and runs the benchmarks, then prints a table of the four figures
# that docs/performance.md records:
#   - Google Benchmark tables: market record reassembly and dispatch, a main
#     grid rebuild, rebuild plus repaint (arguments are passed to these);
#   - ingest ratio: the client's reading path against a plain read loop on
#     the same sender (bench/ingest_bench.cpp);
#   - UI stall: lateness of a 16 ms timer while the simulator streams at its
#     normal pace and ten times it, beside the machine's own lateness and the
#     time the client spends on each event (bench/ui_stall_bench.cpp);
#   - idle cost: CPU of the logged-in client with no records (bench/idle_cost.sh);
#   - memory: what a line of the event log costs (bench/event_log_memory.cpp),
#     and the client's resident size after login and after a trading-day
#     soak (scripts/soak.sh, about 4 minutes; with --quick about 1 minute).
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
benchmark_args=()
for arg in "$@"; do
  if [ "$arg" = "--quick" ]; then quick=1; else benchmark_args+=("$arg"); fi
done

scripts/setup-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target market_bench tag_search_bench grid_paint_bench ingest_bench ui_stall_bench \
  event_log_memory kivopex kivopex-sim
bin=build/default
export QT_QPA_PLATFORM=offscreen

for program in market_bench tag_search_bench grid_paint_bench; do
  "$bin/bench/$program" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_min_time=0.2 ${benchmark_args[@]+"${benchmark_args[@]}"}
done

out=$(mktemp -d "${TMPDIR:-/tmp}/kivopex-bench.XXXXXX")
trap 'rm -rf "$out"' EXIT
run() {  # name, command...: shows the output and keeps it
  local name=$1
  shift
  echo
  echo "== $name"
  "$@" 2>&1 | grep -v '^QStandardPaths' | tee "$out/$name.txt"
}
value() { sed -n "s/.*\b$2=\([-0-9.]*\).*/\1/p" "$out/$1.txt" | tail -1; }

run ingest "$bin/bench/ingest_bench"
run stall "$bin/bench/ui_stall_bench" --seconds "$([ "$quick" = 1 ] && echo 10 || echo 20)"
run idle bench/idle_cost.sh "$bin" "$([ "$quick" = 1 ] && echo 20 || echo 60)"
run eventlog "$bin/bench/event_log_memory"
if [ "$quick" = 1 ]; then
  run soak scripts/soak.sh --no-build --speed 120 --tick-ms 250 --warmup 15 --interval 3 || true
else
  run soak scripts/soak.sh --no-build || true
fi
login_kb=$(sed -n 's/^resident after login: \([0-9]*\) kB.*/\1/p' "$out/soak.txt")
end_kb=$(sed -n 's/.*at the end of the day: \([0-9]*\) kB.*/\1/p' "$out/soak.txt")
verdict=$(sed -n 's/^verdict: \([A-Z]*\).*/\1/p' "$out/soak.txt")

echo
echo "== Figures (one run each; $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%-44s %-26s %s\n' "figure" "measured" "goal"
printf '%-44s %-26s %s\n' "ingest ratio (client path / plain loop)" "$(value ingest ingest_ratio)" ">= 0.8"
printf '%-44s %-26s %s\n' "  plain loop / client path / whole window" \
  "$(value ingest plain) / $(value ingest client) / $(value ingest window) rec/s" ""
printf '%-44s %-26s %s\n' "UI stall, normal pace (worst, frames)" "$(value stall ui_stall_normal)" "< 0.25"
printf '%-44s %-26s %s\n' "UI stall, ten times the pace (worst, frames)" "$(value stall ui_stall_tenfold)" "< 0.25"
printf '%-44s %-26s %s\n' "  the same: no window / feed silent / no Qt" \
  "$(value stall ui_stall_bare) / $(value stall ui_stall_quiet) / $(value stall ui_stall_sleep)" ""
printf '%-44s %-26s %s\n' "  work per delivery, normal: median / 99th" \
  "$(value stall ui_work_median_normal) / $(value stall ui_work_p99_normal)" ""
printf '%-44s %-26s %s\n' "  work per delivery, tenfold: median / 99th" \
  "$(value stall ui_work_median_tenfold) / $(value stall ui_work_p99_tenfold)" ""
printf '%-44s %-26s %s\n' "  longest delivery, normal / tenfold" \
  "$(value stall ui_busy_normal) / $(value stall ui_busy_tenfold)" ""
printf '%-44s %-26s %s\n' "idle cost (share of one core)" "$(value idle idle_cost_percent) %" "< 0.5 %"
printf '%-44s %-26s %s\n' "resident size after login" "${login_kb:-?} kB" ""
printf '%-44s %-26s %s\n' "resident size after the soak" "${end_kb:-?} kB (soak ${verdict:-did not finish})" ""
