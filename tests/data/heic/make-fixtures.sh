#!/usr/bin/env bash
# Makes the HEIC fixtures of this folder from the photo in ../photos with
# libheif's encoder (heif-enc, x265), and make-heif.py for what heif-enc
# cannot write itself: the grid of tiles phones store their photos in, and a
# turn by a transformation. The colour ones start from ../colour's fixtures.
set -euo pipefail
cd "$(dirname "$0")"
../../../scripts/setup.sh libheif-examples libjpeg-turbo-progs liblcms2-utils libimage-exiftool-perl python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
photo=../photos/immich_craft-beer.jpg
make_heif() { python3 make-heif.py "$@"; }

# 12 MP as a phone writes it: 8 x 6 tiles of 512 x 512, cropped to 4032 x 3024.
for row in 0 1 2 3 4 5; do
  for column in 0 1 2 3 4 5 6 7; do
    tile=$work/tile-$row-$column
    jpegtran -crop 512x512+$((column * 512 + 900))+$((row * 512 + 400)) -outfile "$tile.jpg" "$photo"
    heif-enc -q 20 -o "$tile.heic" "$tile.jpg" >/dev/null
    tiles+=("$tile.heic")
  done
done
make_heif grid grid-12mp.heic 8 6 4032 3024 "${tiles[@]}"

# 320 x 240 renderings of the photo, as JPEG (sRGB, no profile) and as PPM.
djpeg -scale 1/8 -outfile "$work/large.ppm" "$photo"
cjpeg -quality 98 -outfile "$work/large.jpg" "$work/large.ppm"
jpegtran -crop 640x480+48+16 -outfile "$work/crop.jpg" "$work/large.jpg"
djpeg -scale 1/2 -outfile "$work/base.ppm" "$work/crop.jpg"
cjpeg -quality 95 -outfile "$work/base.jpg" "$work/base.ppm"

heif-enc -q 60 -o small.heic "$work/base.jpg" >/dev/null

# Display P3 as an ICC profile (odd width: heif-enc wraps it into a one-tile
# grid), and as an nclx description (primaries 12, sRGB response, BT.601
# matrix as heif-enc codes it) of P3 samples without a profile.
heif-enc -q 80 -o display-p3.heic ../colour/display-p3.jpg >/dev/null
jpgicc -q95 -o../colour/display-p3.icc "$work/base.jpg" "$work/p3-bare.jpg" 2>/dev/null
heif-enc -q 80 -o "$work/p3-bare.heic" "$work/p3-bare.jpg" >/dev/null
make_heif nclx nclx-p3.heic 12 13 6 "$work/p3-bare.heic"

# Turned a quarter clockwise (irot 270, anticlockwise) and mirrored (imir 1,
# which libheif 1.15 takes for left-right) by its transformations: Exif's
# transpose; upright it is 240 x 320.
make_heif turn turned.heic 270 1 small.heic

# 10 bits per sample, from a 16-bit PNG of the rendering.
make_heif png16 "$work/base16.png" "$work/base.ppm"
heif-enc -q 60 -b 10 -o ten-bit.heic "$work/base16.png" >/dev/null

# Exif with the date, the place and an orientation tag that the pixels do
# not follow (in HEIF the transformations turn the picture, not Exif).
cp "$work/base.jpg" "$work/exif.jpg"
exiftool -q -overwrite_original -DateTimeOriginal='2023:07:14 10:31:02' -Make=Fotoschlank -Model=Testbild \
  -GPSLatitude=47.5 -GPSLatitudeRef=N -GPSLongitude=11.25 -GPSLongitudeRef=E -Orientation#=6 "$work/exif.jpg"
heif-enc -q 60 -o exif-gps.heic "$work/exif.jpg" >/dev/null

# Damaged: the first two thirds of small.heic; and small.heic with its HEVC
# sequence parameter set overwritten, which libde265 refuses (overwritten
# picture data it decodes without a word, as grey blocks).
size=$(stat -c %s small.heic)
head -c $((size * 2 / 3)) small.heic >truncated.heic
make_heif spoil corrupt.heic small.heic

# Hostile sizes: a flat 10000 x 10000 picture (small on disk) whose ispe
# declares 100 x 100; and a 2 x 1 grid of 200 x 100 whose two tiles declare
# 100 x 100 and are coded as that picture each.
python3 -c "import sys; sys.stdout.buffer.write(b'P6 10000 10000 255\n' + bytes((90, 120, 150)) * 10**8)" |
  cjpeg -quality 50 -outfile "$work/flat.jpg"
heif-enc -q 10 -p preset=ultrafast -o "$work/flat.heic" "$work/flat.jpg" >/dev/null
make_heif declare declared-small.heic 100 100 "$work/flat.heic"
make_heif grid tiles-declared-small.heic 2 1 200 100 declared-small.heic declared-small.heic

# 48 MP as phones write it: 16 x 12 tiles of 512 x 512, cropped to
# 8064 x 6048; twelve flat tiles of different colours, in turn.
for n in $(seq 0 11); do
  python3 -c "import sys; sys.stdout.buffer.write(b'P6 512 512 255\n' + bytes(($((n * 20)), 100, $((240 - n * 20)))) * 512 * 512)" |
    cjpeg -quality 90 -outfile "$work/flat-$n.jpg"
  heif-enc -q 50 -o "$work/flat-$n.heic" "$work/flat-$n.jpg" >/dev/null
done
tiles=()
for i in $(seq 0 191); do tiles+=("$work/flat-$((i % 12)).heic"); done
make_heif grid grid-48mp.heic 16 12 8064 6048 "${tiles[@]}"
