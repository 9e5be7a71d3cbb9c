#!/usr/bin/env bash
# Builds and renders the login window's three account maintenance panels, with
# sample input, offscreen into docs/ (login-new-member.png,
# login-change-password.png, login-reset-password.png).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default --target maintenance_snapshot
QT_QPA_PLATFORM=offscreen build/default/tests/widget/maintenance_snapshot docs
