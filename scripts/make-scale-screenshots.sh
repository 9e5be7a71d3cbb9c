#!/bin/sh
# Pictures of the main window at 100 %, 150 % and 200 % (QT_SCALE_FACTOR on
# the offscreen platform) into docs/main-window-scale-*.png. The fixed pixel
# geometry of the windows is in logical pixels; Qt scales it with the screen.
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/default}
cmake --build "$build" -j2 --target scale_snapshot
for scale in 1 1.5 2; do
  QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=$scale \
    "$build/tests/widget/scale_snapshot" "docs/main-window-scale-$scale.png"
done
