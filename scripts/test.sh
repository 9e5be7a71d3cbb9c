#!/usr/bin/env bash
# Installs what is missing, then runs every check and fails when any fails:
#   1. the default build and all its tests (unit, widget, e2e);
#   2. the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer
#      (preset asan; its build log is build/asan/build.log);
#   3. a short run of every fuzz target (scripts/fuzz.sh, about a minute).
# Arguments go to both ctest runs, e.g. `scripts/test.sh -L unit`.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh

results=()
failed=0
run_step() {
  local name="$1"
  shift
  echo
  echo "=== ${name}"
  local start=$SECONDS
  if "$@"; then
    results+=("$(printf '%-34s passed  %4d s' "$name" $((SECONDS - start)))")
  else
    results+=("$(printf '%-34s FAILED  %4d s' "$name" $((SECONDS - start)))")
    failed=1
  fi
}

build_quietly() {
  local preset="$1"
  local log="build/${preset}/build.log"
  mkdir -p "build/${preset}"
  cmake --preset "$preset" >"$log" 2>&1 && cmake --build --preset "$preset" >>"$log" 2>&1 && return 0
  tail -n 60 "$log"
  echo "(whole log: ${log})"
  return 1
}

# (Steps chain with && because `set -e` does not apply inside a condition.)
default_build_and_tests() {
  cmake --preset default >/dev/null && cmake --build --preset default -j 2 &&
    ctest --preset default "$@"
}

asan_build_and_tests() {
  build_quietly asan && ctest --preset asan "$@"
}

run_step "default build and tests" default_build_and_tests "$@"
run_step "asan build and tests" asan_build_and_tests "$@"
run_step "fuzz targets, short run" scripts/fuzz.sh

echo
echo "=== summary"
printf '%s\n' "${results[@]}"
exit "$failed"
