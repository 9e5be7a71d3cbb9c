#!/bin/bash
# Builds the Debian package with CPack, checks its control data and contents,
# unpacks it with `dpkg -x` into a scratch root (no root rights, no install)
# and starts the unpacked programs from there.
#
#   scripts/package-test.sh [--no-build] [--keep DIR] [BUILD_DIR]
#
# BUILD_DIR defaults to build/default (configured with `cmake --preset default`).
# --no-build uses the programs as they are (the CTest test does so);
# --keep DIR leaves the .deb in DIR. Exits 77 (skipped) without dpkg-deb.
set -euo pipefail

root_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$root_dir/build/default
do_build=1
keep=
while [ $# -gt 0 ]; do
  case $1 in
    --no-build) do_build=0 ;;
    --keep) keep=$2; shift ;;
    -*) echo "package-test.sh: unknown option $1" >&2; exit 2 ;;
    *) build=$1 ;;
  esac
  shift
done

for tool in dpkg-deb dpkg-shlibdeps cpack; do
  command -v "$tool" >/dev/null || { echo "package-test.sh: $tool missing: skipped"; exit 77; }
done
[ -f "$build/CPackConfig.cmake" ] || { echo "package-test.sh: $build is not configured" >&2; exit 1; }
if [ "$do_build" = 1 ]; then
  cmake --build "$build" -j2 --target kivopex kivopex-sim man_pages
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "package-test.sh: FAIL: $*" >&2; exit 1; }

# 1. The package.
(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >cpack.log 2>&1) ||
  { cat "$scratch/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$scratch"/out/kivopex_*.deb)
echo "built $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"

# 2. Control data: name, version and the declared dependencies.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kivopex ] || fail "Package is $(field Package)"
[ "$(field Version)" = 3.7 ] || fail "Version is $(field Version)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is $(field Architecture)"
depends=$(field Depends)
echo "Depends: $depends"
depends_names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
for need in fonts-nanum libqt6widgets6 libqt6network6 libqt6multimedia6 libsqlite3-0 libc6 libstdc++6; do
  grep -qxF "$need" <<<"$depends_names" || fail "Depends lacks $need"
done

# 3. Contents: where a desktop looks for each file.
listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/kivopex ./usr/bin/kivopex-sim ./usr/share/kivopex/alarm.wav \
            ./usr/share/applications/kivopex.desktop \
            ./usr/share/icons/hicolor/scalable/apps/kivopex.svg \
            ./usr/share/icons/hicolor/16x16/apps/kivopex.png \
            ./usr/share/icons/hicolor/48x48/apps/kivopex.png \
            ./usr/share/icons/hicolor/256x256/apps/kivopex.png \
            ./usr/share/man/man1/kivopex.1.gz ./usr/share/man/man1/kivopex-sim.1.gz; do
  grep -qxF "$path" <<<"$listing" || fail "$path missing from the package"
done
# Nothing of the build or the tests rides along.
if grep -vE '^\./usr/(bin/kivopex(-sim)?|share/(kivopex|applications|icons|man)(/.*)?)?/?$|^\./$|^\./usr/(bin|share)/$' <<<"$listing"; then
  fail "unexpected files in the package (above)"
fi

# 4. Unpacked into a scratch root, the programs start from there.
dpkg -x "$deb" "$scratch/root"
version=$(env -u QT_LOGGING_RULES "$scratch/root/usr/bin/kivopex" --version)
echo "unpacked kivopex --version: $version"
[ "$version" = "Kivo Pex 3.7" ] || fail "kivopex --version printed '$version'"
usage=$("$scratch/root/usr/bin/kivopex-sim" --help | sed -n 1p)
[ "$usage" = "Usage: kivopex-sim [options]" ] || fail "kivopex-sim --help printed '$usage'"
# The client looks for its installed sound in ../share/kivopex beside its program.
cmp -s "$scratch/root/usr/bin/../share/kivopex/alarm.wav" "$root_dir/assets/alarm.wav" ||
  fail "alarm.wav differs from assets/alarm.wav"
grep -qx 'Exec=kivopex' "$scratch/root/usr/share/applications/kivopex.desktop" || fail "desktop entry's Exec"
grep -qx 'Icon=kivopex' "$scratch/root/usr/share/applications/kivopex.desktop" || fail "desktop entry's Icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$scratch/root/usr/share/applications/kivopex.desktop"
fi
zcat "$scratch/root/usr/share/man/man1/kivopex.1.gz" | grep -q '^\.SH OPTIONS' || fail "man page kivopex.1"
# Stripped programs: no debug sections.
if command -v readelf >/dev/null && readelf -S "$scratch/root/usr/bin/kivopex" | grep -q '\.debug_info'; then
  fail "kivopex is not stripped"
fi

if [ -n "$keep" ]; then
  mkdir -p "$keep"
  cp "$deb" "$keep/"
  echo "kept $keep/$(basename "$deb")"
fi
echo "package-test.sh: OK"
