// The width and height of a picture in pixels.
#pragma once

namespace fotoschlank {

struct PictureSize {
    int width = 0;
    int height = 0;
    bool operator==(const PictureSize&) const = default;
};

}  // namespace fotoschlank
