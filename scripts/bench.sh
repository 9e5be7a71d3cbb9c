#!/usr/bin/env bash
# Builds and runs the benchmarks; prints one table per benchmark program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target market_bench grid_paint_bench
for program in market_bench grid_paint_bench; do
  build/default/bench/$program --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_min_time=0.2 "$@"
done
