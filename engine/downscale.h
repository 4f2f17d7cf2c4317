// Scaling a picture down to the pixel limit: the size rules of the window's
// scaler and an area-averaging (box) reduction.
#pragma once

#include "picture.h"

#include <optional>

namespace fotoschlank {

struct PictureSize {
    int width = 0;
    int height = 0;
    bool operator==(const PictureSize&) const = default;
};

// The new size for a picture of width x height under the pixel limit, or
// nothing when it stays as it is (both sides within the limit). Portrait
// pictures get the limit as height, others as width; the other side is
// truncated, never rounded. Products are 64-bit; a negative limit acts like 0.
std::optional<PictureSize> scaledSize(int width, int height, int limit);

// Each destination pixel is the mean of the source area that maps onto it,
// partly covered pixels weighted by their share, rounded to the nearest value.
// The result is always Rgb24 (a grey source gives grey pixels). Both sides of
// the new size must be at most the old ones; a side of 0 gives an empty picture.
Picture boxReduce(const Picture& source, PictureSize size);

}  // namespace fotoschlank
