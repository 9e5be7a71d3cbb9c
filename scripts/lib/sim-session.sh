# Sourced by the scripts that run the real kivopex program against
# kivopex-sim on free ports (scripts/soak.sh, bench/idle_cost.sh): starts
# both, logs the demo member in and stops both on exit.
#
# The caller sets `work` (a fresh folder, removed on exit) and `name` (its
# name in messages), then calls session_start_simulator and
# session_start_client; sim_pid and client_pid are set for it.

sim_pid=
client_pid=
session_cleanup() {
  [ -n "$client_pid" ] && kill "$client_pid" 2>/dev/null || true
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap session_cleanup EXIT

# The port that the simulator announced for a service (empty until then).
session_port() { sed -n "s/^$1 127\.0\.0\.1:\([0-9]*\)$/\1/p" "$work/sim.out"; }

# session_start_simulator SIM_BIN [OPTION...]: starts it and waits until all
# its services have announced their ports; exits 2 when it does not start.
session_start_simulator() {
  local sim_bin=$1
  shift
  "$sim_bin" --no-console --data-dir "$work/sim" --account-port 0 --web-port 0 --market-port 0 \
    --strategy-port 0 "$@" >"$work/sim.out" 2>"$work/sim.log" &
  sim_pid=$!
  for _ in $(seq 100); do
    [ -n "$(session_port strategy)" ] && break
    kill -0 "$sim_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$(session_port strategy)" ]; then
    echo "$name: the simulator did not start:" >&2; cat "$work/sim.log" >&2; exit 2
  fi
}

# session_start_client CLIENT_BIN [OPTION...]: starts it in a folder of its
# own, on the offscreen platform, with the demo member's settings, and waits
# until the simulator has accepted its login; exits 2 when it does not.
session_start_client() {
  local client_bin=$1
  shift
  mkdir -p "$work/run"
  printf '[KivoPex]\nUserID=demo\nPassWord=demo1234\nServerNo=0\nFontSize=0\nHtsWin=0\n' >"$work/settings.ini"
  (cd "$work/run" && QT_QPA_PLATFORM=offscreen exec "$client_bin" --settings "$work/settings.ini" \
    --log-folder "$work/logs" \
    --account-port "$(session_port account)" --market-port "$(session_port market)" \
    --strategy-port "$(session_port strategy)" --web-base "http://127.0.0.1:$(session_port web)" \
    --auto-connect "$@") >"$work/client.log" 2>&1 &
  client_pid=$!
  for _ in $(seq 200); do
    grep -q "login demo .*accepted" "$work/sim.log" && break
    kill -0 "$client_pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! grep -q "login demo .*accepted" "$work/sim.log"; then
    echo "$name: the client did not log in:" >&2; cat "$work/client.log" "$work/sim.log" >&2; exit 2
  fi
}
