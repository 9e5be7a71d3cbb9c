# Sourced by the Windows client's tests: starts kivopex-sim natively on free
# ports and kivopex.exe under Wine against it, reads and writes the client's
# registry keys, and stops what it started on exit. The test's own lines come
# after `source`; `fail MESSAGE` ends it with the logs.
set -euo pipefail
: "${WINE_RUN:?}" "${KIVOPEX_EXE:?}" "${KIVOPEX_SIM:?}" "${WINEPREFIX:?}"

work=$(mktemp -d)
sim_pid=
background_pids=()
session_cleanup() {
  for pid in "${background_pids[@]}" $sim_pid; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap session_cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  for log in "$work"/*.log; do
    [ -f "$log" ] && { echo "--- $log" >&2; tail -n 40 "$log" >&2; }
  done
  exit 1
}

# A Unix path as Wine names it (drive Z: is the Unix root).
winpath() { printf 'Z:%s' "${1//\//\\}"; }

user_key='HKCU\Software\KivoSystem\KivoPex'
machine_key='HKLM\SOFTWARE\KivoSystem\KivoPex'
reg_clear() { "$WINE_RUN" reg delete "$1" /f >/dev/null 2>&1 || true; }
reg_set() { "$WINE_RUN" reg add "$1" /v "$2" /t REG_SZ /d "$3" /f >/dev/null; }
# The data of value $2 under key $1, or nothing when it is missing.
reg_get() {
  "$WINE_RUN" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$2 \{4\}REG_[A-Z_]* \{4\}//p"
}
expect_reg() {  # expect_reg KEY NAME VALUE
  local got
  got=$(reg_get "$1" "$2")
  [ "$got" = "$3" ] || fail "$1\\$2 is '$got', expected '$3'"
}

sim_port() { sed -n "s/^$1 127\.0\.0\.1:\([0-9]*\)$/\1/p" "$work/sim.out"; }

# start_simulator [OPTION...]: waits until every service has its port.
start_simulator() {
  "$KIVOPEX_SIM" --no-console --data-dir "$work/sim-data" --seed 7 --speed 20 \
    --account-port 0 --web-port 0 --market-port 0 --strategy-port 0 "$@" \
    >"$work/sim.out" 2>"$work/sim.log" &
  sim_pid=$!
  for _ in $(seq 100); do
    [ -n "$(sim_port strategy)" ] && return 0
    kill -0 "$sim_pid" 2>/dev/null || break
    sleep 0.1
  done
  fail "the simulator did not start"
}

logins_accepted() { grep -c "login demo .*accepted" "$work/sim.log" || true; }

# run_client FOLDER [OPTION...]: runs kivopex.exe in FOLDER against the
# simulator until it ends (at most three minutes).
run_client() {
  local folder=$1
  shift
  mkdir -p "$folder"
  (cd "$folder" && timeout 180 "$WINE_RUN" "$KIVOPEX_EXE" \
    --account-port "$(sim_port account)" --market-port "$(sim_port market)" \
    --strategy-port "$(sim_port strategy)" --web-base "http://127.0.0.1:$(sim_port web)" \
    "$@") >>"$work/client.log" 2>&1 || fail "kivopex.exe ended with status $?"
}

# The demo member, remembered under the per-user key.
remember_demo_member() {
  reg_clear "$user_key"
  reg_clear "$machine_key"
  reg_set "$user_key" UserID demo
  reg_set "$user_key" PassWord demo1234
}

# Where the tests leave pictures when KIVOPEX_PICTURE_DIR names a folder.
picture() { [ -n "${KIVOPEX_PICTURE_DIR:-}" ] && echo "$KIVOPEX_PICTURE_DIR/$1" || echo "$work/$1"; }
