# A double click on a stock row types its six digits into the code box of
# the chosen broker screen in another program (fake_broker.exe) and
# maximises that program's frame.
source "$(dirname "$0")/windows_session.sh"
: "${FAKE_BROKER:?}" "${WINDOW_PROBE:?}"
entry=7
start_simulator

report=$work/broker-report.txt
"$WINE_RUN" "$FAKE_BROKER" --report "$(winpath "$report")" --lifetime 240 >"$work/broker.log" 2>&1 &
background_pids+=($!)
for _ in $(seq 300); do grep -q '^end' "$report" 2>/dev/null && break; sleep 0.1; done
grep -q '^end' "$report" 2>/dev/null || fail "the fake broker did not start"

remember_demo_member
reg_set "$user_key" HtsWin "$entry"
rows=$work/rows.txt
run_client "$work/run" --auto-connect --double-click-row 1 --screenshot-delay 6000 \
  --quit-after-screenshot --screenshot "$(winpath "$(picture windows-double-click.png)")" \
  --save-rows "$(winpath "$rows")"

read -r typed frame < <("$WINE_RUN" "$WINDOW_PROBE" code-box "$(winpath "$report")" "$entry" | tr -d '\r')
[[ "$typed" =~ ^[0-9]{6}$ ]] || fail "the broker's code box holds '$typed', not a six-digit code"
grep -qP "\tA$typed\$" "$rows" || fail "the typed code $typed is not a code of the list"
[ "$frame" = zoomed ] || fail "the broker's frame is $frame, not maximised"
if [ -n "${KIVOPEX_PICTURE_DIR:-}" ] && command -v import >/dev/null; then
  import -window root "$KIVOPEX_PICTURE_DIR/windows-broker.png"
fi
echo "typed $typed into broker screen $entry; frame maximised"
