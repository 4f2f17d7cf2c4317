/*
 * Measures the limit on the upright picture but reduces the stored rows, so the turn comes last.
 */
#include "engine/fit_to_limit.h"

#include <utility>

#include "engine/orientation.h"

namespace fotoschlank {

std::optional<PictureSize> storedSizeWithinLimit(int orientation, int width, int height, int limit)
{
    const bool swap = swapsSides(orientation);
    // For a quarter turn, a stored 4000 x 3000 is judged as 3000 x 4000, and the answer is swapped
    // back to stored order.
    const auto size = swap ? scaledSize(height, width, limit) : scaledSize(width, height, limit);
    if (!size)
        return std::nullopt;
    return swap ? PictureSize{size->height, size->width} : *size;
}

Picture AendereBildGroesse(Picture picture, int orientation, int limit)
{
    const auto stored = storedSizeWithinLimit(orientation, picture.width(), picture.height(), limit);
    if (!stored)
        return orient(std::move(picture), orientation);
    return orient(boxReduce(picture, *stored), orientation);
}

}  // namespace fotoschlank
