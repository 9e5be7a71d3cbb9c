#!/usr/bin/env bash
# Installs what the Windows cross builds and their tests need: the MinGW-w64
# cross compiler, Wine (64-bit), a virtual display, GoogleTest's sources
# (built with the cross compiler), NSIS for the installer, the Korean fonts
# for the Wine prefix, ImageMagick's `import` for pictures of the screen and
# dpkg-dev for Qt's source package. Quick and silent when everything is there;
# works as root (CI) or with sudo.
set -euo pipefail

packages=(
  cmake ninja-build
  g++-mingw-w64-x86-64 wine64 xvfb xauth googletest
  nsis fonts-nanum fonts-wine imagemagick dpkg-dev locales
)

# Wine runs the programs in the Korean locale (code page 949); the C library
# needs that locale too, or Wine cannot name files and folders in Korean.
have_korean_locale() { locale -a 2>/dev/null | grep -qix 'ko_KR.utf8'; }

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
add_korean_locale() {
  have_korean_locale || $sudo localedef -i ko_KR -f UTF-8 ko_KR.UTF-8
}
if [ ${#missing[@]} -eq 0 ]; then
  add_korean_locale
  exit 0
fi

echo "Installing: ${missing[*]}" >&2
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  "${missing[@]}" >/dev/null
add_korean_locale
