// Which of a photo's Exif metadata its output carries on. By default none
// (the output is a bare JFIF file, exactly as the window writes it); on
// request when and with what it was taken, or everything but where.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/picture_size.h"

namespace fotoschlank {

enum class MetadataMode {
    None,             // no Exif at all
    DateAndCamera,    // only the dates and times, camera, lens, artist and copyright
    WithoutLocation,  // the source's plain Exif tags: no GPS, maker note, thumbnail or free text
};

// What the output is.
struct ExifTarget {
    PictureSize size;               // the written pixels
    bool reencoded = false;         // upright and new pixels, else the source's own (a copy)
    bool coloursConverted = false;  // re-encoded from another colour space into sRGB
};

struct ExifForOutput {
    std::vector<std::uint8_t> segment;  // APP1 payload: "Exif\0\0" and the TIFF structure; empty for none
    bool unreadable = false;            // the source's Exif was refused (damaged or hostile)
};

// The Exif of an output made from a source with Exif `sourceTiff` (the bytes
// after "Exif\0\0"; empty for none). Only the tags of the allow-list pass
// (engine/exif_allow_list.h); the writer makes the only pointers the output
// has. Either way PixelXDimension and PixelYDimension give the written size.
// A re-encoded output is upright and has no orientation tag; a copy keeps the
// source's, its pixels being the source's. Converted colours are declared
// sRGB, and the interoperability directory, which may name another colour
// space, is left out. DateAndCamera gives no Exif at all when the source has
// none of its tags.
ExifForOutput exifForOutput(std::span<const std::uint8_t> sourceTiff, MetadataMode mode, const ExifTarget& target);

}  // namespace fotoschlank
