// Decoding a whole JPEG file in memory at full size, with the settings the
// window's picture class uses: float IDCT, fancy upsampling, block smoothing,
// greyscale reduced to 236 levels with Floyd-Steinberg dithering, one output
// pass. Colour always comes out as 24-bit RGB; four-component files (CMYK,
// YCCK, Adobe-inverted) are converted to RGB.
#pragma once

#include "picture.h"

#include <cstddef>
#include <cstdint>

namespace fotoschlank {

struct DecodedJpeg {
    Picture picture;      // Rgb24, or Gray8 with its palette for greyscale files
    int orientation = 1;  // the Exif orientation tag, 1..8 (1 when absent or unusable)
};

// Throws EJPEG "JPEG-Fehler #<libjpeg code>" for a fatal libjpeg error (53
// when the data do not start with FF D8) and EOutOfResources
// "Systemressourcen erschöpft." for a bitmap that would be too large.
DecodedJpeg decodeJpeg(const std::uint8_t* data, std::size_t size);

}  // namespace fotoschlank
