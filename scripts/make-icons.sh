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

# The Windows icon (program and installer): the same PNGs packed into one
# .ico, each entry a PNG as Windows Vista and later read them.
python3 - <<'PY'
import struct
sizes = [16, 24, 32, 48, 64, 128, 256]
images = [open(f"assets/icons/kivopex-{s}.png", "rb").read() for s in sizes]
header = struct.pack("<HHH", 0, 1, len(sizes))
offset = 6 + 16 * len(sizes)
entries = b""
for size, data in zip(sizes, images):
    entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
open("assets/icons/kivopex.ico", "wb").write(header + entries + b"".join(images))
PY
