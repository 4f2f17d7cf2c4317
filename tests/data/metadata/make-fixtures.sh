#!/usr/bin/env bash
# Makes the metadata fixtures of this folder with exiftool: small pictures
# from ../edge and ../photos carrying the Exif of two real cameras (the .exif
# files: an iPhone 5, big-endian, with GPS and a thumbnail; a
# Leica T (Typ 701), little-endian, with its maker note, a thumbnail and an
# empty GPS directory), then GPS,
# XMP and IPTC locations, time zones and names added on top.
set -euo pipefail
cd "$(dirname "$0")"
../../../scripts/setup.sh libjpeg-turbo-progs libimage-exiftool-perl
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Stored sideways (300x450) with orientation 6: upright it is 450x300.
djpeg -scale 1/4 -outfile "$work/sideways.ppm" ../edge/eo_Landscape_6.jpg
cjpeg -quality 90 -outfile iphone-mm.jpg "$work/sideways.ppm"
exiftool -q -overwrite_original '-EXIF<=iphone5.exif' iphone-mm.jpg
exiftool -q -overwrite_original -Orientation#=6 \
  -OffsetTimeOriginal=-07:00 -OffsetTimeDigitized=-07:00 -SubSecTimeOriginal=417 -SubSecTimeDigitized=417 \
  -LensModel='iPhone 5 back camera 4.13mm f/2.4' -Artist='Erika Mustermann' -Copyright='CC0 1.0' \
  -ImageDescription='Seattle, am Pike Place Market' \
  -XMP-exif:GPSLatitude='47 37 37.8 N' -XMP-exif:GPSLongitude='122 20 14.4 W' \
  -XMP-photoshop:City=Seattle -XMP-iptcCore:Location='Pike Place Market' \
  -IPTC:City=Seattle -IPTC:Sub-location='Pike Place Market' -IPTC:Country-PrimaryLocationName=USA \
  -Comment='Seattle 47.627 -122.342' \
  iphone-mm.jpg

# Upright (375x250).
djpeg -scale 1/8 -outfile "$work/large.ppm" ../photos/immich_craft-beer.jpg
cjpeg -quality 98 -outfile "$work/large.jpg" "$work/large.ppm"
djpeg -scale 1/2 -outfile "$work/upright.ppm" "$work/large.jpg"
cjpeg -quality 90 -outfile leica-ii.jpg "$work/upright.ppm"
exiftool -q -overwrite_original '-EXIF<=leica-t.exif' leica-ii.jpg
exiftool -q -overwrite_original -Orientation#=1 \
  -GPSLatitude=52.5163 -GPSLatitudeRef=N -GPSLongitude=13.3777 -GPSLongitudeRef=E -GPSAltitude=34 \
  -OffsetTimeOriginal=+02:00 -SubSecTimeOriginal=25 -LensModel='Vario-Elmar T 1:3.5-5.6 / 18-56 ASPH.' \
  -Artist='Max Mustermann' -Copyright='CC0 1.0' \
  -XMP-exif:GPSLatitude='52.5163 N' -XMP-exif:GPSLongitude='13.3777 E' \
  -XMP-photoshop:City=Berlin -XMP-iptcExt:LocationShownCity=Berlin \
  -IPTC:City=Berlin -IPTC:Province-State=Berlin \
  leica-ii.jpg
