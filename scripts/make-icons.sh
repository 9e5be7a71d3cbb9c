#!/bin/sh
# Renders the application icon (assets/icons/kivopex.svg) to the PNG sizes a
# desktop's icon theme looks for. The PNGs are committed; run this after a
# change of the SVG. Needs rsvg-convert (Debian package librsvg2-bin).
set -eu
cd "$(dirname "$0")/.."
command -v rsvg-convert >/dev/null || { echo "make-icons.sh: needs rsvg-convert (apt-get install librsvg2-bin)" >&2; exit 1; }
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" assets/icons/kivopex.svg -o "assets/icons/kivopex-$size.png"
done
ls -l assets/icons
