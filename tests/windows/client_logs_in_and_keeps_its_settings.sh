# kivopex.exe logs in against the simulator with the values of its per-user
# registry key, fills today's list, writes its values at a normal close, and
# the next start logs in with what it wrote.
source "$(dirname "$0")/windows_session.sh"
start_simulator

remember_demo_member
reg_set "$user_key" UserID "  demo "  # read trimmed; written back as logged in
reg_set "$user_key" FontSize 1

rows=$work/rows.txt
run_client "$work/run" --auto-connect --screenshot-delay 6000 --quit-after-screenshot \
  --login-screenshot "$(winpath "$(picture windows-login.png)")" \
  --screenshot "$(winpath "$(picture windows-main.png)")" --save-rows "$(winpath "$rows")"

[ "$(logins_accepted)" -eq 1 ] || fail "the demo member's login was not accepted"
[ -s "$(picture windows-login.png)" ] || fail "no picture of the login window"
[ -s "$(picture windows-main.png)" ] || fail "no picture of the main window"
# Today's list: a header line, then rows whose cells hold six-digit codes.
[ -s "$rows" ] || fail "the client saved no rows"
codes=$(tail -n +2 "$rows" | grep -cP '(^|\t)\d{6}(\t|$)' || true)
[ "$codes" -ge 1 ] || fail "today's list holds no stock: $(head -n 3 "$rows")"

# A normal close wrote the values: the user ID as it logged in (trimmed), the
# others as chosen; the saved password is left as it was.
expect_reg "$user_key" UserID demo
expect_reg "$user_key" ServerNo 0
expect_reg "$user_key" FontSize 1
expect_reg "$user_key" HtsWin 0
expect_reg "$user_key" PassWord demo1234

# The next start reads them and logs in again.
run_client "$work/run" --auto-connect --screenshot-delay 1500 --quit-after-screenshot \
  --save-rows "$(winpath "$work/rows-again.txt")"
[ "$(logins_accepted)" -eq 2 ] || fail "the second start did not log in with the written values"
echo "logged in twice; $codes stock rows; registry values written and read back"
