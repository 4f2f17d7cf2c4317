// Phone photos beside the JPEGs: which names count as HEIC/HEIF files, and
// which names a run takes at all. A name the JPEG rule takes stays a JPEG.
#pragma once

#include <string_view>

namespace fotoschlank {

// True when the file-name part of `path` ends in ".heic" or ".heif" in any
// case (IMG_0001.HEIC; not x.heic.bak) and the JPEG rule does not take it.
bool isHeicName(std::string_view path);

// A JPEG or a HEIC name: the files a run shrinks.
bool isPhotoName(std::string_view path);

}  // namespace fotoschlank
