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
#include "engine/formats/decoded_photo.h"

namespace fotoschlank {

// What a decode holds at its peak, for 8-bit 4:2:0 pictures (more bits and
// fuller chroma scale it), from the peak resident memory of the tool
// (--jobs 1, 8.7 MB with nothing to do) on 512-pixel grids of 12 MP (84 MB,
// 6.9 bytes a pixel), 48 MP (297 MB, 6.1) and 100 MP (596 MB, 6.1), and on
// single pictures of 100 MP (1054 MB, 10.5; turned 956 MB), and two tiles
// coded as 100 MP each (965 MB, 4.8 a coded pixel):
// - for each pixel of the assembled picture: libheif's planes (1.5 bytes),
//   its interleaved RGB (3) and ours (3); the scaled copy is made after
//   libheif's are gone;
inline constexpr std::int64_t kHeicPictureBytesPerPixel = 7;
// - for each coded picture a decoder works on at once: libde265's planes
//   with its data per block, and libheif's copy.
inline constexpr std::int64_t kHevcDecoderBytesPerPixel = 5;
// libheif decodes this many tiles of a grid at once.
inline constexpr int kHeifDecodeThreads = 4;

struct HeifDecodeShape;

// The memory of decoding a picture of that shape, per the numbers above.
std::int64_t heicDecodeCost(const HeifDecodeShape& shape);

// The picture as it stands in the file after the transformations: Rgb24,
// orientation 1, never reduced, frame = picture size, the Exif of the file
// in metadata (its orientation tag is not applied: the transformations are).
// The cost is reserved from `budget` before anything is decoded, from what
// will be decoded: every coded picture's size as its HEVC parameter sets give
// it and the size the pictures are put together in, whatever the file
// declares (engine/formats/heif_layout.h); libheif's own size limit follows the
// budget. Throws EHEIC with a German text for a file that is no HEIF,
// is damaged or holds no HEVC picture, and EOutOfResources "Systemressourcen
// erschöpft." for a picture above the frame limit or the budget and for
// libheif's own limits, and EHEIC for a file whose coded pictures cannot be
// told before decoding. libheif is loaded by the first call
// (engine/formats/libheif_functions.h); without it every call throws EDecoderMissing.
DecodedPhoto decodeHeic(const std::uint8_t* data, std::size_t size, DecodeBudget& budget = DecodeBudget::shared());

// The TIFF structure of a HEIF Exif block (a 4-byte offset to the TIFF
// header, then the data); empty when the block is unusable.
std::vector<std::uint8_t> tiffOfHeifExif(std::span<const std::uint8_t> block);

}  // namespace fotoschlank
