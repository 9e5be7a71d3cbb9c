#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Kivo Pex need.
# Quick and silent when everything is already there; works as root (CI) or with sudo.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  clang-14 libclang-rt-14-dev  # the fuzz targets: libFuzzer and the sanitizer runtimes
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev
  libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev
  fonts-nanum xvfb xauth
  dpkg-dev  # dpkg-shlibdeps: the Debian package's library dependencies
  python3   # reads the CSV export in a test, as a spreadsheet would
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}" >&2
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
