#!/usr/bin/env bash
# Installs what is missing, then runs every check and fails when any fails:
#   1. the default build and all its tests (unit, widget, e2e);
#   2. the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer
#      (preset asan; the build's output goes to build/asan/build.log);
#   3. a short run of every fuzz target (scripts/fuzz.sh, about a minute).
# Arguments go to the ctest run, e.g. `scripts/test.sh -L unit`.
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

# (Steps chain with && because `set -e` does not apply inside a condition.)
default_build_and_tests() {
  cmake --preset default >/dev/null && cmake --build --preset default -j 2 &&
    ctest --preset default "$@"
}

# The sanitizer build's many lines go to a log, shown only when it fails.
asan_build_and_tests() {
  mkdir -p build/asan
  if ! { cmake --preset asan && cmake --build --preset asan; } >build/asan/build.log 2>&1; then
    tail -n 60 build/asan/build.log
    return 1
  fi
  ctest --preset asan "$@"
}

run_step "default build and tests" default_build_and_tests "$@"
run_step "sanitizer build and tests" asan_build_and_tests "$@"
run_step "fuzz targets, short run" scripts/fuzz.sh

echo
echo "=== summary"
printf '%s\n' "${results[@]}"
exit "$failed"
