// Turning and mirroring a picture so that it looks as its Exif orientation
// tag says it should be shown.
#pragma once

#include "engine/picture.h"

namespace fotoschlank {

// True for orientations 5 to 8, whose upright picture has width and height swapped.
bool swapsSides(int orientation);

// The upright picture for Exif orientation 1..8 (2 mirrored, 3 turned half
// round, 4 upside down mirrored, 5 transposed, 6 turned a quarter clockwise,
// 7 transversed, 8 turned a quarter anticlockwise). Orientation 1 (or any
// other value) returns the picture itself. The format and palette stay.
Picture orient(Picture picture, int orientation);

}  // namespace fotoschlank
