// The frame size of a JPEG file, read cheaply from its markers without
// decoding anything (for listings and reports).
#pragma once

#include <optional>
#include <string>

#include "engine/picture_size.h"

namespace fotoschlank {

// Width and height of the first frame header (SOF0..SOF15 except DHT, JPG
// and DAC), or nothing when the file cannot be read or holds no frame header
// before its first scan. Never throws.
std::optional<PictureSize> readJpegFrameSize(const std::string& path);

}  // namespace fotoschlank
