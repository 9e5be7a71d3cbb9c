#!/usr/bin/env bash
# Runs the client against the simulator on a virtual display, unattended, and
# copies the pictures of its windows into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
rm -f run/login.png run/main.png
env -u DISPLAY -u WAYLAND_DISPLAY scripts/run-client.sh --screenshot-delay "${SCREENSHOT_DELAY_MS:-6000}"
cp run/login.png docs/login-window.png
cp run/main.png docs/main-window.png
echo "docs/login-window.png docs/main-window.png updated"
