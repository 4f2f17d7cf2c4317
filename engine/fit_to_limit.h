// The picture as it goes to the encoder: upright as its Exif orientation
// says, and scaled down so that neither side exceeds the pixel limit.
#pragma once

#include <optional>

#include "engine/downscale.h"
#include "engine/picture.h"

namespace fotoschlank {

// The size to reduce the stored (not yet turned) rows of a stored width x
// height picture to, so that the upright picture fits the limit; nothing
// when it fits already. Throws EPixelLimitError for a limit below 1.
std::optional<PictureSize> storedSizeWithinLimit(int orientation, int width, int height, int limit);

// The size rules apply to the upright picture. Scaling happens before the
// turn, on the stored rows (the box reduction is exact in integers, so the
// order does not change a single value), and the turn then only moves the
// small picture. Within the limit the picture keeps its format (Gray8 stays
// Gray8); scaled, it is Rgb24.
Picture AendereBildGroesse(Picture picture, int orientation, int limit);

}  // namespace fotoschlank
