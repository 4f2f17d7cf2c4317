// The Exif tags an output may carry on at all: plain values that describe the
// picture and how it was taken, each with its standard type and a bounded
// count. Anything else (pointers to other directories, entries of type IFD,
// unknown tags, blocks of other metadata formats, maker notes, free text
// that may name a place, values of an unexpected type or size) is left out:
// Exif can hide a directory anywhere, so only what is known passes. A text
// passes only up to its first NUL (with that NUL), judged by its cut length,
// so nothing rides behind what a viewer shows.
#pragma once

#include "engine/exif_tiff.h"

namespace fotoschlank {

// `directories` with only the allowed entries of IFD0, the Exif directory and
// the interoperability directory.
ExifDirectories onlyAllowedTags(const ExifDirectories& directories);

}  // namespace fotoschlank
