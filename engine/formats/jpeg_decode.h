// Decoding a whole JPEG file in memory at full size, with the settings the
// window's picture class uses: float IDCT, fancy upsampling, block smoothing,
// greyscale reduced to 236 levels with Floyd-Steinberg dithering, one output
// pass. Colour always comes out as 24-bit sRGB: rows whose embedded ICC
// profile is another colour space's are converted to sRGB as they are
// decoded (engine/colour_conversion.h); four-component files (CMYK, YCCK,
// Adobe-inverted) go through their CMYK profile, or without one through a
// plain ink formula.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/decode_budget.h"
#include "engine/formats/decoded_photo.h"
#include "engine/picture.h"
#include "engine/picture_size.h"

namespace fotoschlank {

// Rows decoded at a time; when reducing, the strip of the full width that
// holds them is all of the full-size picture there ever is.
inline constexpr int kDecodeStripRows = 16;

// Asked once the header is read, with the orientation and the stored frame
// size: the size to box-reduce the stored rows to while they are decoded,
// or nothing for the full-size picture.
using ReductionPlan = std::function<std::optional<PictureSize>(int orientation, int width, int height)>;

// Throws EJPEG "JPEG-Fehler #<libjpeg code>" for a fatal libjpeg error (53
// when the data do not start with FF D8) and EOutOfResources
// "Systemressourcen erschöpft." for a bitmap that would be too large, a
// decode above the memory budget or the frame limit of decode_budget.h
// (judged from the header, before anything large is allocated), and a file
// with more than kMaxScans scans or whose scans walk more blocks than
// kMaxScanPasses times the frame's.
// With a plan that asks for a reduction, no full-size bitmap is made: the
// rows go through a BoxReducer as they come, which gives exactly the pixels
// of boxReduce on the full picture.
// The estimated cost is reserved from `budget` for the time of the decode:
// a decode that does not fit beside the others of the run waits for them.
DecodedPhoto decodeJpeg(const std::uint8_t* data, std::size_t size, const ReductionPlan& plan = {},
                        DecodeBudget& budget = DecodeBudget::shared());

// The frame header's shape as the decode judges its cost; throws as decodeJpeg.
FrameShape readFrameShape(const std::uint8_t* data, std::size_t size);

}  // namespace fotoschlank
