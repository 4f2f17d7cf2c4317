// The orientation tag (0x0112) of IFD0 of an Exif APP1 segment.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fotoschlank {

// `segment` is the APP1 payload after its length field ("Exif\0\0" + TIFF
// data). Returns 1..8; anything missing, malformed or out of range gives 1.
int exifOrientation(const std::uint8_t* segment, std::size_t size);

}  // namespace fotoschlank
