#!/usr/bin/env python3
"""Puts HEIF files together from pictures that heif-enc encoded, for what
heif-enc itself cannot write: a grid of tiles, as phones store their photos,
and a picture turned by a transformation (irot/imir) instead of by its pixels.

  make-heif.py grid OUT COLUMNS ROWS WIDTH HEIGHT TILE.heic...
      the tiles (row by row, all of one size) as one grid picture of
      WIDTH x HEIGHT, cropped at the right and bottom; the first tile's Exif
      and colour description go with the grid.
  make-heif.py turn OUT ANGLE MIRROR IN.heic
      IN's picture with an irot of ANGLE (anticlockwise, 0/90/180/270) and,
      unless MIRROR is "-", an imir about axis MIRROR (0 vertical, 1 horizontal).
  make-heif.py nclx OUT PRIMARIES TRANSFER MATRIX IN.heic
      IN's picture with an nclx colour description (full range) instead of
      its own (heif-enc 1.15 leaves nclx out for older Apple decoders).
  make-heif.py declare OUT WIDTH HEIGHT IN.heic
      IN's picture with an ispe that declares WIDTH x HEIGHT, whatever its
      coded picture is.
  make-heif.py spoil OUT IN.heic
      IN with the HEVC sequence parameter set of its first picture overwritten.
  make-heif.py png16 OUT IN.ppm
      a 16-bit PNG of an 8-bit PPM (for heif-enc --bit-depth 10).
"""
import struct
import sys
import zlib


def boxes(data, start=0, end=None):
    end = len(data) if end is None else end
    while start + 8 <= end:
        size, kind = struct.unpack(">I4s", data[start:start + 8])
        header = 8
        if size == 1:
            size = struct.unpack(">Q", data[start + 8:start + 16])[0]
            header = 16
        elif size == 0:
            size = end - start
        yield kind.decode("latin-1"), start, start + header, start + size
        start += size


def child(data, kind, start, end):
    for k, s, body, e in boxes(data, start, end):
        if k == kind:
            return s, body, e
    raise SystemExit("no %s box" % kind)


def uint(data, pos, size):
    return int.from_bytes(data[pos:pos + size], "big") if size else 0


class Heif:
    """The primary item of a file heif-enc wrote: its coded data, its
    properties (hvcC, colr) and its Exif."""

    def __init__(self, path):
        self.data = data = open(path, "rb").read()
        _, mbody, mend = child(data, "meta", 0, len(data))
        mbody += 4  # full box
        _, pbody, _ = child(data, "pitm", mbody, mend)
        self.primary = uint(data, pbody + 4, 2)
        self.items = self._iloc(mbody, mend)
        self.types = self._iinf(mbody, mend)
        self.props = self._props(mbody, mend)
        self.exif = None
        for item, kind in self.types.items():
            if kind == "Exif":
                self.exif = self.item_data(item)

    def _iloc(self, mbody, mend):
        d = self.data
        _, b, _ = child(d, "iloc", mbody, mend)
        version = d[b]
        p = b + 4
        offset_size, length_size = d[p] >> 4, d[p] & 15
        base_size, index_size = d[p + 1] >> 4, (d[p + 1] & 15 if version in (1, 2) else 0)
        p += 2
        count = uint(d, p, 2 if version < 2 else 4)
        p += 2 if version < 2 else 4
        items = {}
        for _ in range(count):
            item = uint(d, p, 2 if version < 2 else 4)
            p += 2 if version < 2 else 4
            if version in (1, 2):
                p += 2  # construction method (0: file offsets)
            p += 2  # data reference index
            base = uint(d, p, base_size)
            p += base_size
            extents = uint(d, p, 2)
            p += 2
            parts = []
            for _ in range(extents):
                p += index_size
                off = uint(d, p, offset_size)
                p += offset_size
                length = uint(d, p, length_size)
                p += length_size
                parts.append((base + off, length))
            items[item] = parts
        return items

    def _iinf(self, mbody, mend):
        d = self.data
        _, b, e = child(d, "iinf", mbody, mend)
        version = d[b]
        p = b + 4 + (2 if version == 0 else 4)
        types = {}
        for kind, s, body, end in boxes(d, p, e):
            if kind == "infe" and d[body] >= 2:
                id_size = 2 if d[body] == 2 else 4
                item = uint(d, body + 4, id_size)
                types[item] = d[body + 4 + id_size + 2:body + 4 + id_size + 6].decode("latin-1")
        return types

    def _props(self, mbody, mend):
        d = self.data
        _, ibody, iend = child(d, "iprp", mbody, mend)
        _, cbody, cend = child(d, "ipco", ibody, iend)
        listed = [(k, d[s:e]) for k, s, _, e in boxes(d, cbody, cend)]
        _, abody, _ = child(d, "ipma", ibody, iend)
        version, flags = d[abody], uint(d, abody + 1, 3)
        p = abody + 4
        count = uint(d, p, 4)
        p += 4
        props = {}
        for _ in range(count):
            item = uint(d, p, 2 if version < 1 else 4)
            p += 2 if version < 1 else 4
            n = d[p]
            p += 1
            for _ in range(n):
                wide = flags & 1
                index = uint(d, p, 2 if wide else 1) & (0x7FFF if wide else 0x7F)
                p += 2 if wide else 1
                if item == self.primary and index:
                    kind, raw = listed[index - 1]
                    props[kind] = raw
        return props

    def item_data(self, item):
        return b"".join(self.data[o:o + n] for o, n in self.items[item])


def box(kind, payload):
    return struct.pack(">I4s", 8 + len(payload), kind.encode()) + payload


def full(kind, version, flags, payload):
    return box(kind, struct.pack(">I", version << 24 | flags) + payload)


def ispe(width, height):
    return full("ispe", 0, 0, struct.pack(">II", width, height))


def write(out, items, primary, refs, properties):
    """items: (id, type, data, hidden, [(property index, essential)]);
    refs: (type, from, [to])."""
    ipco = box("ipco", b"".join(properties))
    ipma = b"".join(struct.pack(">HB", i, len(ps)) + bytes((e << 7) | p for p, e in ps) for i, _, _, _, ps in items)
    iprp = box("iprp", ipco + full("ipma", 0, 0, struct.pack(">I", len(items)) + ipma))
    infe = b"".join(full("infe", 2, 1 if hidden else 0, struct.pack(">HH4s", i, 0, t.encode()) + b"\0")
                    for i, t, _, hidden, _ in items)
    iinf = full("iinf", 0, 0, struct.pack(">H", len(items)) + infe)
    iref = full("iref", 0, 0, b"".join(
        box(t, struct.pack(">HH", f, len(to)) + b"".join(struct.pack(">H", x) for x in to)) for t, f, to in refs))
    hdlr = full("hdlr", 0, 0, b"\0" * 4 + b"pict" + b"\0" * 12 + b"\0")
    pitm = full("pitm", 0, 0, struct.pack(">H", primary))
    ftyp = box("ftyp", b"heic" + struct.pack(">I", 0) + b"mif1heic")

    def meta(offsets):
        iloc = full("iloc", 0, 0, bytes((0x44, 0x00)) + struct.pack(">H", len(items)) + b"".join(
            struct.pack(">HHHII", i, 0, 1, offsets[i], len(data)) for i, _, data, _, _ in items))
        return full("meta", 0, 0, hdlr + pitm + iloc + iinf + iref + iprp)

    # The offsets depend on the meta box's size, which does not depend on them.
    size = len(ftyp) + len(meta({i: 0 for i, *_ in items})) + 8
    offsets = {}
    for i, _, data, _, _ in items:
        offsets[i] = size
        size += len(data)
    mdat = box("mdat", b"".join(data for _, _, data, _, _ in items))
    with open(out, "wb") as f:
        f.write(ftyp + meta(offsets) + mdat)


def grid(out, columns, rows, width, height, tiles):
    tiles = [Heif(t) for t in tiles]
    assert len(tiles) == columns * rows
    first = tiles[0]
    tile_w, tile_h = struct.unpack(">II", first.props["ispe"][12:20])
    properties = [ispe(tile_w, tile_h), ispe(width, height)]
    items = []
    grid_props = [(2, 0)]
    if "colr" in first.props:
        properties.append(first.props["colr"])
        grid_props.append((len(properties), 1))
    # Beyond what ipma's 7-bit indexes reach, tiles of equal hvcC share one property.
    share = len(tiles) + len(properties) > 127
    shared = {}
    for n, tile in enumerate(tiles):
        if not share or tile.props["hvcC"] not in shared:
            properties.append(tile.props["hvcC"])
            shared[tile.props["hvcC"]] = len(properties)
        items.append((n + 1, "hvc1", tile.item_data(tile.primary), True, [(shared[tile.props["hvcC"]], 1), (1, 0)]))
    grid_id = len(tiles) + 1
    data = struct.pack(">BBBBHH", 0, 0, rows - 1, columns - 1, width, height)
    items.append((grid_id, "grid", data, False, grid_props))
    refs = [("dimg", grid_id, list(range(1, len(tiles) + 1)))]
    if first.exif:
        items.append((grid_id + 1, "Exif", first.exif, False, []))
        refs.append(("cdsc", grid_id + 1, [grid_id]))
    write(out, items, grid_id, refs, properties)


def rebuild(out, source, angle=None, mirror="-", nclx=None, declared=None):
    src = Heif(source)
    properties = [src.props["hvcC"], ispe(*declared) if declared else src.props["ispe"]]
    props = [(1, 1), (2, 0)]
    if nclx:
        properties.append(box("colr", b"nclx" + struct.pack(">HHHB", *nclx, 0x80)))
        props.append((len(properties), 1))
    elif "colr" in src.props:
        properties.append(src.props["colr"])
        props.append((len(properties), 1))
    if angle is not None:
        properties.append(box("irot", bytes((angle // 90,))))
        props.append((len(properties), 1))
    if mirror != "-":
        properties.append(box("imir", bytes((int(mirror),))))
        props.append((len(properties), 1))
    items = [(1, "hvc1", src.item_data(src.primary), False, props)]
    refs = []
    if src.exif:
        items.append((2, "Exif", src.exif, False, []))
        refs.append(("cdsc", 2, [1]))
    write(out, items, 1, refs, properties)


def spoil(out, source):
    """The source with its sequence parameter set (in the first hvcC) overwritten
    behind the NAL unit header, every length left as it was."""
    data = bytearray(open(source, "rb").read())
    p = data.index(b"hvcC") + 4 + 22
    arrays = data[p]
    p += 1
    for _ in range(arrays):
        kind, count = data[p] & 0x3F, uint(data, p + 1, 2)
        p += 3
        for _ in range(count):
            length = uint(data, p, 2)
            if kind == 33:  # SPS
                data[p + 4:p + 2 + length] = b"\xff" * (length - 2)
            p += 2 + length
    open(out, "wb").write(bytes(data))


def png16(out, ppm):
    data = open(ppm, "rb").read()
    fields = data.split(maxsplit=4)
    assert fields[0] == b"P6" and fields[3] == b"255"
    width, height = int(fields[1]), int(fields[2])
    pixels = fields[4][:width * height * 3]
    rows = b"".join(b"\0" + b"".join(struct.pack(">H", v * 257) for v in pixels[y * width * 3:(y + 1) * width * 3])
                    for y in range(height))

    def chunk(kind, payload):
        return struct.pack(">I", len(payload)) + kind + payload + struct.pack(">I", zlib.crc32(kind + payload))

    with open(out, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 16, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    if command == "grid":
        grid(args[0], int(args[1]), int(args[2]), int(args[3]), int(args[4]), args[5:])
    elif command == "turn":
        rebuild(args[0], args[3], int(args[1]), args[2])
    elif command == "nclx":
        rebuild(args[0], args[4], nclx=(int(args[1]), int(args[2]), int(args[3])))
    elif command == "declare":
        rebuild(args[0], args[3], declared=(int(args[1]), int(args[2])))
    elif command == "spoil":
        spoil(args[0], args[1])
    elif command == "png16":
        png16(args[0], args[1])
    else:
        raise SystemExit(__doc__)
