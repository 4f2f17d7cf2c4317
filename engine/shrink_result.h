// What shrinking one file came to.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/picture_size.h"

namespace fotoschlank {

struct ShrinkResult {
    bool reencoded = false;   // false: the source was copied byte for byte
    int quality = 0;          // quality of the written encoding; 0 for a copy
    std::uint64_t bytes = 0;  // size of the output file
    int width = 0;            // size of the written picture; 0 x 0 for a copy
    int height = 0;
    std::optional<PictureSize> copiedFrame;  // a copy's frame size, read from the bytes written
    int warnings = 0;                        // libjpeg warnings, an unusable colour profile, an unreadable Exif
    bool metadataDropped = false;            // the Exif asked for was left out for lack of room
    // Re-encoded, but even quality 1 did not get below the size target: the
    // output is written all the same, larger than asked.
    bool aboveTarget = false;
};

}  // namespace fotoschlank
