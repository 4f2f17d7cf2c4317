// What of a source's markers travels with its picture from the decoder to
// the encoder: one carrier, filled by the decoder and read where the output
// is written, so that no stage in between needs to know about it.
#pragma once

#include <cstdint>
#include <vector>

namespace fotoschlank {

struct SourceMetadata {
    // The TIFF structure of the source's first Exif APP1 segment (after
    // "Exif\0\0"), as found; empty when there is none.
    std::vector<std::uint8_t> exif;
    // The pixels were converted from the source's colour space to sRGB.
    bool coloursConverted = false;
};

}  // namespace fotoschlank
