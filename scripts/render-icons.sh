#!/usr/bin/env bash
# Renders the committed PNG sizes of the icon from its SVG. Run it after
# changing data/icons/scalable/de.fotoschlank.Fotoschlank.svg and commit the
# PNGs: the build itself never renders, so it needs no SVG tools.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh librsvg2-bin
cd data/icons
name=de.fotoschlank.Fotoschlank
for size in 16 32 48 64 128 256; do
  mkdir -p "${size}x${size}"
  rsvg-convert --width "$size" --height "$size" "scalable/$name.svg" --output "${size}x${size}/$name.png"
done
