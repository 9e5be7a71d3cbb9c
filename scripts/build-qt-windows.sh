#!/usr/bin/env bash
# Builds Qt for Windows (static, MinGW-w64) once from Debian's own qt6-base
# source package, into a cache outside the checkout, and prints the folder it
# installed into. Later runs find the folder and return at once.
#
# The folder is keyed by the Qt version and a hash of the configure options:
#   ${KIVOPEX_CACHE:-${XDG_CACHE_HOME:-~/.cache}/kivopex}/qt-<version>-windows-<hash>
# The first build takes about 20 minutes on two cores; the install is ~120 MB.
# The host's Qt tools (moc, rcc, uic from qt6-base-dev-tools) must be the
# same version; scripts/setup-deps.sh installs them.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

qt_version=6.4.2
source_package=qt6-base
cache_root="${KIVOPEX_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kivopex}"

# Core, Gui, Network, Widgets and the Windows platform plugin; everything the
# client does not use is off, and every third-party library is Qt's bundled
# copy so that the program needs no DLL. tabletevent: the Debian source leaves
# out the tablet header; dynamicgl: the platform plugin does not build with
# OpenGL off and dynamic GL on.
options=(
  -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_BUILD_TYPE=Release
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF
  -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_xml=OFF -DFEATURE_openssl=OFF -DFEATURE_tabletevent=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_doubleconversion=OFF
)
compiler_version="$(x86_64-w64-mingw32-g++-posix --version 2>/dev/null | head -n 1 || true)"
key="$( { printf '%s\n' "${options[@]}" "$compiler_version"; } | sha256sum | cut -c1-12)"
prefix="$cache_root/qt-$qt_version-windows-$key"

if [ -x "$prefix/bin/qt-cmake" ] && [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

"$here/scripts/win32-setup.sh" >&2
"$here/scripts/setup-deps.sh" >&2
compiler_version="$(x86_64-w64-mingw32-g++-posix --version | head -n 1)"
key="$( { printf '%s\n' "${options[@]}" "$compiler_version"; } | sha256sum | cut -c1-12)"
prefix="$cache_root/qt-$qt_version-windows-$key"
host_version="$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)"
case "$host_version" in
  "$qt_version"*) ;;
  *) echo "The host's Qt tools are $host_version; Qt for Windows needs $qt_version" >&2; exit 1 ;;
esac

work="$cache_root/qt-$qt_version-windows-$key.work"
rm -rf "$work" "$prefix"
mkdir -p "$work"
# Qt remembers the toolchain file it was configured with; a copy beside the
# cache keeps it valid wherever the checkout moves.
toolchain="$prefix.toolchain.cmake"
cp "$here/cmake/mingw-w64.cmake" "$toolchain"
start=$SECONDS

# The source package through apt, with a private source list and index so
# that the machine's own apt configuration is left as it is.
echo "Fetching the source of $source_package $host_version" >&2
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial"
sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$apt_dir/sources.sources" 2>/dev/null ||
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    >"$apt_dir/sources.sources"
apt_options=(
  -o "Dir::Etc::SourceList=/dev/null"
  -o "Dir::Etc::SourceParts=$apt_dir"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=root"
)
mkdir -p "$apt_dir/cache/archives/partial"
apt-get "${apt_options[@]}" update -qq >&2
(cd "$work" && apt-get "${apt_options[@]}" source -qq "$source_package=$host_version" >&2)
source_dir="$(find "$work" -maxdepth 1 -type d -name "$source_package-*" | head -n 1)"
[ -n "$source_dir" ] || { echo "The source package did not unpack" >&2; exit 1; }

echo "Configuring Qt $qt_version for Windows" >&2
cmake -S "$source_dir" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" >"$work/configure.log" 2>&1 ||
  { tail -n 40 "$work/configure.log" >&2; exit 1; }

echo "Building Qt $qt_version for Windows (about 1,250 steps)" >&2
cmake --build "$work/build" -j "$(nproc)" >"$work/build.log" 2>&1 ||
  { tail -n 40 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" >"$work/install.log" 2>&1 ||
  { tail -n 40 "$work/install.log" >&2; exit 1; }

touch "$prefix/.complete"
rm -rf "$work"
echo "Qt $qt_version for Windows built in $((SECONDS - start)) s: $prefix" >&2
echo "$prefix"
