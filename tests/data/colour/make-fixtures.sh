#!/usr/bin/env bash
# Makes the colour fixtures of this folder from the photo in ../photos with
# lcms2's own tools: a small sRGB rendering of it, then jpgicc's conversion of
# that rendering into each colour space, with the profile embedded (-e).
set -euo pipefail
cd "$(dirname "$0")"
../../../scripts/setup.sh gcc libjpeg-turbo-progs liblcms2-utils liblcms2-dev colord-data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cc make-profiles.c -o "$work/make-profiles" -llcms2 -lm
(cd "$work" && ./make-profiles)
cp "$work/display-p3.icc" "$work/cmyk-press.icc" .

# 6000x4000 down to 375x250 in two steps (djpeg scales by 1/8 at most).
djpeg -scale 1/8 -outfile "$work/large.ppm" ../photos/immich_craft-beer.jpg
cjpeg -quality 98 -outfile "$work/large.jpg" "$work/large.ppm"
djpeg -scale 1/2 -outfile "$work/base.ppm" "$work/large.jpg"
cjpeg -quality 95 -outfile "$work/base.jpg" "$work/base.ppm"

colord=/usr/share/color/icc/colord
jpgicc -q90 -e -o"$colord/ProPhotoRGB.icc" "$work/base.jpg" prophoto.jpg 2>/dev/null
jpgicc -q90 -e -o"$colord/AdobeRGB1998.icc" "$work/base.jpg" adobe-rgb.jpg 2>/dev/null
jpgicc -q90 -e -odisplay-p3.icc "$work/base.jpg" display-p3.jpg 2>/dev/null
jpgicc -q90 -e -ocmyk-press.icc "$work/base.jpg" cmyk-press.jpg 2>/dev/null
jpgicc -q90 -e -o"$colord/sRGB.icc" "$work/base.jpg" srgb-colord.jpg 2>/dev/null
