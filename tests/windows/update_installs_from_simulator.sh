# A newer version in the version file: the client downloads KivoPexSetup.exe
# from the simulator's web server and starts it (its window appears), and the
# downloaded installer, run silently, puts kivopex.exe under Program Files.
# The client runs in a folder with a Korean name, where both files land.
source "$(dirname "$0")/windows_session.sh"
: "${KIVOPEX_SETUP:?}" "${WINDOW_PROBE:?}"
start_simulator --version-file-version 99.0 --setup-program "$KIVOPEX_SETUP"

remember_demo_member
folder="$work/내 문서"
run_client "$folder" --accept-update
downloaded=$folder/KivoPexSetup.exe
cmp -s "$downloaded" "$KIVOPEX_SETUP" || fail "the downloaded setup program differs from the served one"
[ "$(logins_accepted)" -eq 0 ] || fail "the client logged in instead of updating"
# The installer the client started shows its window ("Kivo Pex 설치").
"$WINE_RUN" "$WINDOW_PROBE" find-window '#32770' 'Kivo Pex' 60 end-process >"$work/installer.log" 2>&1 ||
  fail "the installer's window did not appear"

installed="$WINEPREFIX/drive_c/Program Files/KivoPex"
rm -rf "$installed"
(cd "$folder" && timeout 120 "$WINE_RUN" KivoPexSetup.exe /S) || fail "the silent install failed"
for _ in $(seq 100); do [ -f "$installed/uninstall.exe" ] && break; sleep 0.2; done
cmp -s "$installed/kivopex.exe" "$KIVOPEX_EXE" || fail "Program Files holds no kivopex.exe of this build"
[ -f "$installed/alarm.wav" ] || fail "the alarm sound was not installed"
[ -f "$installed/uninstall.exe" ] || fail "no uninstaller"
find "$WINEPREFIX/drive_c" -path '*Start Menu*' -name 'Kivo Pex.lnk' | grep -q . ||
  fail "no Start menu entry"
echo "downloaded and started the installer; silent install put kivopex.exe under Program Files"
