#!/usr/bin/env bash
# Makes the hostile metadata fixtures of this folder, each in both byte
# orders (-ii little-endian, -mm big-endian): a small noisy picture (64x48,
# cjpeg) with a crafted Exif that hides a location where a filter that only
# drops what it knows would let it through. Every hidden value contains
# "ORT-Atlantis", so a byte search of an output finds any that survived.
#  - hidden-interop-*.jpg: XMP, IPTC and a maker note, each with a location,
#    in the interoperability directory.
#  - hidden-pointers-*.jpg: the pointer tags 0x0190, 0x8290, 0x8568, 0xC6F5,
#    0xFE00 and an entry of type IFD (0xC000), all pointing at a whole GPS
#    directory inside an UNDEFINED value (0xC7FF), placed where a writer that
#    lays out the kept entries in tag order puts that value.
#  - hidden-segments-*.jpg: an oversized DNL segment and an oversized Adobe
#    segment, each with bytes of its own after its standard length.
#  - hidden-after-nul-*.jpg: allowed text tags with a place after their NUL
#    (Make, SubSecTimeOriginal, ImageUniqueID), which viewers do not show.
#  - hidden-icc-*.jpg: an APP2 segment that says "ICC_PROFILE" and holds a
#    place instead of a profile.
# Needs python3 and libjpeg-turbo-progs.
set -euo pipefail
cd "$(dirname "$0")"
../../../scripts/setup.sh python3 libjpeg-turbo-progs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/noise.ppm" <<'EOF'
import sys
w, h, x = 64, 48, 12345
pixels = bytearray()
for i in range(w * h * 3):
    x = (1103515245 * x + 12345) % 2**31
    pixels.append((x >> 16) & 0xFF)
open(sys.argv[1], 'wb').write(b'P6 %d %d 255\n' % (w, h) + pixels)
EOF
cjpeg -quality 95 -outfile "$work/base.jpg" "$work/noise.ppm"

python3 - "$work/base.jpg" <<'EOF'
import struct, sys

base = open(sys.argv[1], 'rb').read()
ASCII, SHORT, LONG, RATIONAL, UNDEFINED, IFD = 2, 3, 4, 5, 7, 13
SIZES = {1: 1, ASCII: 1, SHORT: 2, LONG: 4, RATIONAL: 8, UNDEFINED: 1, IFD: 4}


class Tiff:
    """Lays out directories as the program's writer does: entries in tag
    order, values longer than four bytes after their directory at even
    offsets, IFD0 at 8, then the Exif directory, then the interoperability
    directory."""

    def __init__(self, big):
        self.o = '>' if big else '<'

    def value(self, type_, values):
        if type_ in (ASCII, UNDEFINED, 1):
            return bytes(values)
        if type_ == RATIONAL:
            return b''.join(struct.pack(self.o + 'II', n, d) for n, d in values)
        fmt = {SHORT: 'H', LONG: 'I', IFD: 'I'}[type_]
        return b''.join(struct.pack(self.o + fmt, v) for v in values)

    def directory(self, at, entries):
        """entries: (tag, type, raw value bytes); returns the bytes at `at`."""
        entries = sorted(entries, key=lambda e: e[0])
        values_at = at + 2 + 12 * len(entries) + 4
        head, tail = struct.pack(self.o + 'H', len(entries)), b''
        for tag, type_, raw in entries:
            head += struct.pack(self.o + 'HHI', tag, type_, len(raw) // SIZES[type_])
            if len(raw) <= 4:
                head += raw + bytes(4 - len(raw))
            else:
                head += struct.pack(self.o + 'I', values_at + len(tail))
                tail += raw + bytes(len(raw) & 1)
        return head + struct.pack(self.o + 'I', 0) + tail

    def entry(self, tag, type_, values):
        return (tag, type_, self.value(type_, values))

    def structure(self, ifd0, exif, interop=()):
        """The TIFF bytes; the pointer entries are added here."""
        header = (b'MM\0*' if self.o == '>' else b'II*\0') + struct.pack(self.o + 'I', 8)
        # The pointers' values do not change the layout: lay out once with
        # zeros, then again with the offsets found.
        exif_at = interop_at = 0
        for _ in range(2):
            pointers0 = [self.entry(0x8769, LONG, [exif_at])]
            pointers1 = [self.entry(0xA005, LONG, [interop_at])] if interop else []
            d0 = self.directory(8, list(ifd0) + pointers0)
            exif_at = 8 + len(d0)
            d1 = self.directory(exif_at, list(exif) + pointers1)
            interop_at = exif_at + len(d1)
        d2 = self.directory(interop_at, list(interop)) if interop else b''
        return header + d0 + d1 + d2


def text(s):
    return list(s.encode() + b'\0')


def with_segments(before_scan, after_scan=b''):
    """The base picture with `before_scan` right after SOI and `after_scan`
    between the end of its scan and EOI."""
    assert base.endswith(b'\xff\xd9')
    return base[:2] + before_scan + base[2:-2] + after_scan + base[-2:]


def segment(marker, data):
    return bytes([0xFF, marker]) + struct.pack('>H', len(data) + 2) + data


def exif_segment(tiff):
    return segment(0xE1, b'Exif\0\0' + tiff)


def camera(t):
    return [t.entry(0x010F, ASCII, text('Fotoschlank-Testkamera')), t.entry(0x0110, ASCII, text('Modell 7'))]


def dates(t):
    return [t.entry(0x9000, UNDEFINED, list(b'0232')), t.entry(0x9003, ASCII, text('2024:05:17 10:20:30'))]


def hidden_interop(t):
    xmp = (b'<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">'
           b'<rdf:Description xmlns:exif="http://ns.adobe.com/exif/1.0/" xmlns:photoshop="http://ns.adobe.com/photoshop/1.0/"'
           b' exif:GPSLatitude="47,37.63N" exif:GPSLongitude="122,20.24W" photoshop:City="XMPORT-Atlantis"/>'
           b'</rdf:RDF></x:xmpmeta>')
    city = b'IPTCORT-Atlantis'
    iptc = b'\x1c\x02\x5a' + struct.pack('>H', len(city)) + city  # 2:90 City
    interop = [
        t.entry(0x0001, ASCII, text('R98')),
        t.entry(0x0002, UNDEFINED, list(b'0100')),
        t.entry(0x02BC, 1, list(xmp)),
        t.entry(0x83BB, UNDEFINED, list(iptc)),
        t.entry(0x927C, UNDEFINED, list(b'MAKERORT-Atlantis 47.627 -122.342\0')),
    ]
    return with_segments(exif_segment(t.structure(camera(t), dates(t), interop)))


def gps_directory(t, at):
    """A GPS directory as it reads at offset `at` of a TIFF structure."""
    return t.directory(at, [
        t.entry(0x0000, 1, [2, 3, 0, 0]),
        t.entry(0x0001, ASCII, text('N')),
        t.entry(0x0002, RATIONAL, [(52, 1), (30, 1), (5898, 100)]),
        t.entry(0x0003, ASCII, text('E')),
        t.entry(0x0004, RATIONAL, [(13, 1), (22, 1), (3972, 100)]),
        t.entry(0x001C, UNDEFINED, list(b'ASCII\0\0\0GPSORT-Atlantis')),
    ])


def hidden_pointers(t):
    pointer_tags = [0x0190, 0x8290, 0x8568, 0xC6F5, 0xFE00]

    def ifd0(at):
        return (camera(t) + [t.entry(tag, LONG, [at]) for tag in pointer_tags] +
                [t.entry(0xC000, IFD, [at]), t.entry(0xC7FF, UNDEFINED, list(gps_directory(t, at)))])

    # Where the UNDEFINED value lands: after IFD0's entries and the values
    # of lower tags (the camera's texts), which do not depend on `at`.
    tiff = t.structure(ifd0(0), dates(t))
    probe = gps_directory(t, 0)
    at = tiff.index(probe)
    tiff = t.structure(ifd0(at), dates(t))
    assert tiff[at:at + len(probe)] == gps_directory(t, at)
    return with_segments(exif_segment(tiff))


def hidden_segments(t):
    dnl = segment(0xDC, struct.pack('>H', 48) + b'DNLORT-Atlantis 52.5163 13.3777')
    adobe = segment(0xEE, b'Adobe' + bytes([0, 100, 0, 0, 0, 0, 1]) + b'ADOBEORT-Atlantis')
    return with_segments(exif_segment(t.structure(camera(t), dates(t))) + adobe, dnl)


def hidden_after_nul(t):
    ifd0 = [t.entry(0x010F, ASCII, text('Fotoschlank-Testkamera\0ORT-Atlantis 52.5163 13.3777')),
            t.entry(0x0110, ASCII, text('Modell 7'))]
    exif = dates(t) + [t.entry(0x9291, ASCII, list(b'12\0ORT-At\0')),
                       t.entry(0xA420, ASCII, text('0a1b2c\0ORT-Atlantis 52.51 13.37'))]
    return with_segments(exif_segment(t.structure(ifd0, exif)))


def hidden_icc(t):
    fake = segment(0xE2, b'ICC_PROFILE\0\x01\x01' + b'ICCORT-Atlantis 52.5163 13.3777' + bytes(100))
    return with_segments(exif_segment(t.structure(camera(t), dates(t))) + fake)


for name, make in [('hidden-interop', hidden_interop), ('hidden-pointers', hidden_pointers),
                   ('hidden-segments', hidden_segments), ('hidden-after-nul', hidden_after_nul),
                   ('hidden-icc', hidden_icc)]:
    for order, big in [('ii', False), ('mm', True)]:
        open('%s-%s.jpg' % (name, order), 'wb').write(make(Tiff(big)))
EOF
