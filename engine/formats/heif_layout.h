// What libheif will decode for a HEIF file's primary picture, read from the
// file's own boxes before anything is decoded: the size of every HEVC picture
// as its sequence parameter sets code it (in the hvcC box and in the item's
// data, whatever the ispe box declares), and the size of the picture libheif
// puts the tiles or overlays together in. A decode's memory follows these
// numbers, not the declared ones.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace fotoschlank {

struct HeifDecodeShape {
    std::int64_t canvasPixels = 0;        // the assembled picture (grid, overlay) or the coded picture itself
    std::int64_t largestCodedPixels = 0;  // the largest coded picture of any image decoded
    int codedImages = 0;                  // coded images decoded (tiles, overlays, alpha)
    int codedPictures = 0;                // pictures in the largest image's data (one for a still)
    int bytesPerSample = 1;               // 2 above 8 bits in any of them
    int planeQuarterBytes = 6;            // a pixel's samples in quarters: 4 grey, 6 4:2:0, 8 4:2:2, 12 4:4:4
    bool tileNotAsDeclared = false;       // a grid tile coded at another size than its ispe box declares
};

// Nothing when the boxes that decide the decode cannot be read soundly (no
// primary item, a coded image without a readable sequence parameter set,
// data outside the file, references that loop).
std::optional<HeifDecodeShape> heifDecodeShape(std::span<const std::uint8_t> file);

}  // namespace fotoschlank
