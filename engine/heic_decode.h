// Decoding a HEIC/HEIF photo (as phones write them) in memory with libheif
// and its HEVC decoder libde265: the primary image only, upright (libheif
// applies the file's rotation, mirroring and clean aperture), tiled images
// whole, 10-bit samples brought to 8 bits. Colour comes out as 24-bit sRGB:
// an ICC profile or an nclx colour description of another colour space is
// converted with lcms2 as a JPEG's profile is (engine/colour_conversion.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/decode_budget.h"
#include "engine/jpeg_decode.h"

namespace fotoschlank {

// Memory of one decode for each pixel of the declared picture, an estimate
// from above: libheif's decoded planes at up to 16 bits and 4:4:4, a copy for
// the turn and one for the conversion to RGB, its interleaved RGB and ours.
inline constexpr std::int64_t kHeicBytesPerPixel = 24;

// The picture as it stands in the file after the transformations: Rgb24,
// orientation 1, never reduced, frame = picture size, the Exif of the file
// in metadata (its orientation tag is not applied: the transformations are).
// The cost is reserved from `budget` from the declared size before anything
// is decoded. Throws EHEIC with a German text for a file that is no HEIF,
// is damaged or holds no HEVC picture, and EOutOfResources "Systemressourcen
// erschöpft." for a picture above the frame limit or the budget and for
// libheif's own limits.
DecodedJpeg decodeHeic(const std::uint8_t* data, std::size_t size, DecodeBudget& budget = DecodeBudget::shared());

// The TIFF structure of a HEIF Exif block (a 4-byte offset to the TIFF
// header, then the data); empty when the block is unusable.
std::vector<std::uint8_t> tiffOfHeifExif(std::span<const std::uint8_t> block);

}  // namespace fotoschlank
