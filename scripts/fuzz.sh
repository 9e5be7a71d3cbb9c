#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target for SECONDS each (default
# 8: about a minute for all seven). Fails when a target finds a crash, a
# sanitizer error or a failed check; the input that did it is kept in
# build/fuzz/findings/<target>/.
#
#   scripts/fuzz.sh          # the short run of the test command
#   scripts/fuzz.sh 600      # ten minutes per target
#
# Each target starts from the seeds that make_fuzz_seeds writes and from its
# corpus in build/fuzz/corpus/<target>/, which grows from run to run.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-8}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [SECONDS per target]" >&2
  exit 2
fi

scripts/setup-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null

build=build/fuzz
rm -rf "$build/seeds"
"$build/fuzz/make_fuzz_seeds" "$build/seeds"

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

failed=()
while read -r target; do
  [ -n "$target" ] || continue
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  log="$build/logs/$target.log"
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  # -rss_limit_mb: the stream targets keep a few dozen records of 10-30 KB.
  if "$build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/" "$corpus" "$build/seeds/$target" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
    printf '%-24s ok      %9s runs  %s\n' "$target" "${runs:-?}" "$cov"
  else
    printf '%-24s FAILED  (log: %s)\n' "$target" "$log"
    grep -E 'ERROR|runtime error|check failed|SUMMARY|Test unit written' "$log" | head -8 | sed 's/^/    /'
    failed+=("$target")
  fi
done <"$build/fuzz/targets.txt"

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found problems in: ${failed[*]}" >&2
  exit 1
fi
echo "fuzzing: all targets ran ${seconds} s each without a finding"
