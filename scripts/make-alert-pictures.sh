#!/usr/bin/env bash
# The pictures of the alerts in docs/: tray-menu.png (the tray icon's three
# states and its menu), alert-preferences.png (the preferences dialog), and
# notification.png: a real desktop notification, on a virtual display with a
# tray (trayer) beside the client, cut from a picture of the screen's corner.
# Without trayer the notifier's record of it is drawn instead.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/setup-deps.sh
if ! command -v trayer >/dev/null || ! command -v import >/dev/null; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    trayer imagemagick >/dev/null || true
fi
cmake --preset default >/dev/null
cmake --build --preset default --target alerts_snapshot

QT_QPA_PLATFORM=offscreen build/default/tests/widget/alerts_snapshot "$root/docs"
if command -v trayer >/dev/null && command -v import >/dev/null; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
    trayer --edge top --align right --widthtype pixel --width 120 --height 28 \
      --transparent false --tint 0x3a3a3a &
    sleep 1
    QT_QPA_PLATFORM=xcb "$1/build/default/tests/widget/alerts_snapshot" "$2" &
    sleep 5
    import -window root -crop 440x100+840+0 +repage "$1/docs/notification.png"
    wait $!' sh "$root" "$work"
fi
echo "pictures written to docs/"
