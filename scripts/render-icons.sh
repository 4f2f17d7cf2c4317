#!/usr/bin/env bash
# Renders the committed PNG sizes of the icon from its SVG. Run it after
# changing data/icons/scalable/de.fotoschlank.Fotoschlank.svg and commit the
# PNGs: the build itself never renders, so it needs no SVG tools.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh librsvg2-bin icoutils
. scripts/require.sh
require rsvg-convert icotool
cd data/icons
name=de.fotoschlank.Fotoschlank
for size in 16 32 48 64 128 256; do
  mkdir -p "${size}x${size}"
  rsvg-convert --width "$size" --height "$size" "scalable/$name.svg" --output "${size}x${size}/$name.png"
done

# The Windows programs carry the same sizes in one .ico (their resource); the
# two large ones stay PNG inside it, as Windows reads them since Vista.
icotool --create --output "$name.ico" {16x16,32x32,48x48,64x64}/"$name.png" \
  --raw="128x128/$name.png" --raw="256x256/$name.png"
