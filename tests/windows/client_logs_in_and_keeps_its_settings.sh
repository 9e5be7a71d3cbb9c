# kivopex.exe logs in against the simulator with the values of its per-user
# registry key, fills today's list, writes its values at a normal close, and
# the next start logs in with what it wrote.
source "$(dirname "$0")/windows_session.sh"
start_simulator

remember_demo_member
reg_set "$user_key" UserID "  demo "  # read trimmed; written back as logged in
# Values of the wrong type or form read by the rules of the text: a number
# (REG_DWORD) as its decimal text, text that is not a number as 0.
"$WINE_RUN" reg add "$user_key" /v FontSize /t REG_DWORD /d 1 /f >/dev/null
reg_set "$user_key" HtsWin "not a number"

rows=$work/rows.txt
logs="$work/로그"  # the event log on disk, in a folder with a Korean name
run_client "$work/run" --auto-connect --screenshot-delay 6000 --quit-after-screenshot \
  --log-folder "$(winpath "$logs")" \
  --login-screenshot "$(winpath "$(picture windows-login.png)")" \
  --screenshot "$(winpath "$(picture windows-main.png)")" --save-rows "$(winpath "$rows")"

[ "$(logins_accepted)" -eq 1 ] || fail "the demo member's login was not accepted"
[ -s "$(picture windows-login.png)" ] || fail "no picture of the login window"
[ -s "$(picture windows-main.png)" ] || fail "no picture of the main window"
# Today's list: a header line, then rows that end in their stock code ("A"
# and six digits).
[ -s "$rows" ] || fail "the client saved no rows"
codes=$(tail -n +2 "$rows" | grep -cP '\tA\d{6}$' || true)
[ "$codes" -ge 1 ] || fail "today's list holds no stock: $(head -n 3 "$rows")"

# The event log on disk holds the day's lines, each whole.
day_log=$(find "$logs" -name 'events-*.log' | head -n 1)
[ -n "$day_log" ] && [ "$(grep -c '^  \[' "$day_log")" -ge 1 ] || fail "no event log on disk in $logs"

# A normal close wrote the values: the user ID as it logged in (trimmed), the
# others as chosen; the saved password is left as it was.
expect_reg "$user_key" UserID demo
expect_reg "$user_key" ServerNo 0
expect_reg "$user_key" FontSize 1
expect_reg "$user_key" HtsWin 0
expect_reg "$user_key" PassWord demo1234
"$WINE_RUN" reg query "$user_key" /v FontSize | grep -q 'REG_SZ' || fail "FontSize was not written as text"

# The next start reads them and logs in again.
run_client "$work/run" --auto-connect --screenshot-delay 1500 --quit-after-screenshot \
  --save-rows "$(winpath "$work/rows-again.txt")"
[ "$(logins_accepted)" -eq 2 ] || fail "the second start did not log in with the written values"
echo "logged in twice; $codes stock rows; registry values written and read back"
