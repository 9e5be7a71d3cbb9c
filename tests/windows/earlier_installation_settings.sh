# Without a per-user key, the values an earlier installation left under the
# machine-wide key are used, and the first write copies them, the saved
# password with them, into the per-user key. The machine-wide key is left as
# it was.
source "$(dirname "$0")/windows_session.sh"
start_simulator

reg_clear "$user_key"
reg_clear "$machine_key"
reg_set "$machine_key" UserID demo
reg_set "$machine_key" PassWord demo1234
reg_set "$machine_key" FontSize 2
reg_set "$machine_key" HtsWin 5

run_client "$work/run" --auto-connect --screenshot-delay 1500 --quit-after-screenshot \
  --save-rows "$(winpath "$work/rows.txt")"
[ "$(logins_accepted)" -eq 1 ] || fail "the earlier installation's user and password did not log in"

expect_reg "$user_key" UserID demo
expect_reg "$user_key" PassWord demo1234
expect_reg "$user_key" FontSize 2
expect_reg "$user_key" HtsWin 5
expect_reg "$machine_key" UserID demo
expect_reg "$machine_key" FontSize 2
echo "the machine-wide values were read and carried into the per-user key"
