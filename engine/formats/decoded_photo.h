// What every decoder of the table of formats hands on: an upright or still
// turned 8-bit picture with its orientation, its colour story and the
// metadata the output may carry on.
#pragma once

#include "engine/picture.h"
#include "engine/picture_size.h"
#include "engine/source_metadata.h"

namespace fotoschlank {

// What became of the colours of a colour picture.
enum class SourceColour {
    Unmanaged,        // no embedded profile (or a greyscale picture): the samples as they are
    Srgb,             // an sRGB profile: the samples as they are
    ConvertedToSrgb,  // converted from the embedded profile's colour space
    ProfileUnusable,  // a damaged profile or one not for these samples: as if there were none
};

struct DecodedPhoto {
    Picture picture;       // Rgb24, or Gray8 with its palette for greyscale files
    int orientation = 1;   // the Exif orientation tag, 1..8 (1 when absent or unusable)
    bool reduced = false;  // the picture was box-reduced while decoding
    PictureSize frame;     // the stored size of the coded picture
    int warnings = 0;      // libjpeg warnings, such as data that end early, and an unusable profile
    SourceColour colour = SourceColour::Unmanaged;
    SourceMetadata metadata;  // what the output may carry on of the source's markers
};

}  // namespace fotoschlank
