#!/usr/bin/env bash
# A trading day in minutes: kivopex-sim plays one market day from 09:00 to
# 16:40 at a high speed (positions open and close all day) while the real
# kivopex program, on the offscreen platform, stays logged in with a strategy
# chosen. The client's resident memory (VmRSS in /proc/PID/status) is sampled
# all along. After the warm-up it must not grow by more than the event log can
# hold: the day's lines (at most two per entry or exit, plus the history sent
# at login, never more than the log's 10,000) at 4 KiB a line (the window
# measures about 2.3 KiB, see bench/event_log_memory.cpp), plus 2 MiB for the
# allocator and Qt's caches.
#
# Prints one line per sample and a verdict; exits 1 when memory grew beyond
# that, 2 when the run itself failed. Network: 127.0.0.1 only; every process
# it starts is stopped at the end.
#
#   scripts/soak.sh [--speed N] [--tick-ms MS] [--warmup S] [--interval S]
#                   [--build-dir DIR] [--no-build] [--sanitized]
#
# --speed N      market seconds per tick (default 30)
# --tick-ms MS   real time between two ticks (default 250: a day in about 4 minutes)
# --warmup S     seconds after the login that do not count (default 60)
# --interval S   seconds between two samples (default 5)
# --build-dir D  where the programs are (default build/default)
# --no-build     do not build first
# --sanitized    the programs are built with AddressSanitizer: the day runs and
#                the client must stay up to its end, but its resident size
#                (the sanitizer's quarantine and shadow memory) is not judged
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

speed=30
tick_ms=250
warmup=60
interval=5
build_dir=$root/build/default
build=1
sanitized=0
while [ $# -gt 0 ]; do
  case "$1" in
    --speed) speed=$2; shift 2 ;;
    --tick-ms) tick_ms=$2; shift 2 ;;
    --warmup) warmup=$2; shift 2 ;;
    --interval) interval=$2; shift 2 ;;
    --build-dir) build_dir=$2; shift 2 ;;
    --no-build) build=0; shift ;;
    --sanitized) sanitized=1; shift ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "soak.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
done

if [ "$build" = 1 ]; then
  scripts/setup-deps.sh
  cmake --preset default >/dev/null
  cmake --build --preset default --target kivopex kivopex-sim
fi
sim_bin=$build_dir/sim/kivopex-sim
client_bin=$build_dir/src/kivopex
for program in "$sim_bin" "$client_bin"; do
  [ -x "$program" ] || { echo "soak.sh: $program is missing (build first)" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/kivopex-soak.XXXXXX")
name=soak
source scripts/lib/sim-session.sh

day_seconds=$(( (16 * 3600 + 40 * 60) - 9 * 3600 ))
ticks=$(( (day_seconds + speed - 1) / speed ))
expected_s=$(( ticks * tick_ms / 1000 ))
echo "soak: a market day 09:00-16:40 at $speed market seconds per ${tick_ms} ms tick: about ${expected_s} s"

session_start_simulator "$sim_bin" --seed 7 --speed "$speed" --market-tick-ms "$tick_ms" \
  --market-start 09:00 --market-end 16:40
session_start_client "$client_bin" --choose-strategy 0

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$client_pid/status" 2>/dev/null; }
market_time() {  # the market clock, as far as the ticks have taken it
  local s=$(( 9 * 3600 + $1 * 1000 / tick_ms * speed ))
  [ "$s" -gt $(( 16 * 3600 + 40 * 60 )) ] && s=$(( 16 * 3600 + 40 * 60 ))
  printf '%02d:%02d' $(( s / 3600 )) $(( s % 3600 / 60 ))
}

start=$(date +%s)
deadline=$(( start + expected_s * 3 + 120 ))
samples=()
printf '%8s  %6s  %12s\n' "seconds" "market" "resident kB"
over=0
while :; do
  now=$(date +%s)
  elapsed=$(( now - start ))
  if ! kill -0 "$client_pid" 2>/dev/null; then
    echo "soak: the client ended during the day:" >&2; cat "$work/client.log" >&2; exit 2
  fi
  rss=$(rss_kb)
  samples+=("$elapsed $rss")
  printf '%8d  %6s  %12d\n' "$elapsed" "$(market_time "$elapsed")" "$rss"
  [ "$over" = 1 ] && break
  if grep -q "market: day over" "$work/sim.log"; then
    over=1  # one more sample once the day's last lists are in
    sleep 2
    continue
  fi
  if [ "$now" -ge "$deadline" ]; then
    echo "soak: the market day did not end in time" >&2; exit 2
  fi
  sleep "$interval"
done

events=$(sed -n 's/.*day over at [0-9:]* after \([0-9]*\) entries and exits.*/\1/p' "$work/sim.log")
lines=$(( 2 * events + 60 ))
[ "$lines" -gt 10000 ] && lines=10000
allowance_kb=$(( lines * 4 + 2048 ))

login_kb=${samples[0]#* }
baseline_kb=
peak_kb=0
for sample in "${samples[@]}"; do
  t=${sample% *}; kb=${sample#* }
  [ "$t" -lt "$warmup" ] && continue
  [ -z "$baseline_kb" ] && baseline_kb=$kb
  [ "$kb" -gt "$peak_kb" ] && peak_kb=$kb
done
end_kb=${samples[-1]#* }
if [ -z "$baseline_kb" ]; then
  echo "soak: the day was shorter than the warm-up of ${warmup} s" >&2; exit 2
fi
growth_kb=$(( peak_kb - baseline_kb ))

echo "resident after login: ${login_kb} kB; at the end of the warm-up (${warmup} s): ${baseline_kb} kB;" \
  "highest after it: ${peak_kb} kB; at the end of the day: ${end_kb} kB"
echo "the day had ${events} entries and exits: at most ${lines} log lines, allowance ${allowance_kb} kB"
if [ "$sanitized" = 1 ]; then
  echo "verdict: PASS (the client stayed up all day; memory not judged in a sanitizer build)"
  exit 0
fi
if [ "$growth_kb" -le "$allowance_kb" ]; then
  echo "verdict: PASS (grew ${growth_kb} kB after the warm-up, within ${allowance_kb} kB)"
else
  echo "verdict: FAIL (grew ${growth_kb} kB after the warm-up, more than ${allowance_kb} kB)"
  exit 1
fi
