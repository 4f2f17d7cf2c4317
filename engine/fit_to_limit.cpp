#include "fit_to_limit.h"

#include "downscale.h"
#include "orientation.h"

#include <utility>

namespace fotoschlank {

Picture AendereBildGroesse(Picture picture, int orientation, int limit)
{
    const bool swap = swapsSides(orientation);
    const int uprightWidth = swap ? picture.height() : picture.width();
    const int uprightHeight = swap ? picture.width() : picture.height();
    const auto size = scaledSize(uprightWidth, uprightHeight, limit);
    if (!size)
        return orient(std::move(picture), orientation);
    const PictureSize stored = swap ? PictureSize{size->height, size->width} : *size;
    return orient(boxReduce(picture, stored), orientation);
}

}  // namespace fotoschlank
