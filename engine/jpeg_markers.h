// A JPEG file copied with its metadata replaced: the markers that make the
// picture (frame, tables, restart interval, scans with their entropy-coded
// data, a DNL) byte for byte, each only when it has the length its contents
// give it; the JFIF header without its thumbnail, the ICC profile when its
// chunks hold one whole profile that lcms2 opens (engine/icc_chunks.h), Adobe's
// colour transform marker cut to its standard length, and the given Exif in
// place of the source's. Everything else (other APPn segments such as XMP,
// IPTC, multi-picture indexes and maker blocks, comments, markers this
// program does not know, segments longer than they need to be, and whatever
// follows the end of the picture) is left out.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/picture_size.h"

namespace fotoschlank {

// Asked once with the TIFF structure of the source's first Exif segment
// (empty for none) and the frame size (0 x 0 when there is no frame header):
// the APP1 payload to write ("Exif\0\0" and TIFF data), or nothing.
using ExifMaker = std::function<std::vector<std::uint8_t>(std::span<const std::uint8_t> sourceTiff, PictureSize frame)>;

// Throws EJPEG with libjpeg's code 53 when the bytes do not start with SOI.
// A segment cut short by the end of the bytes is left out; bytes between
// segments that belong to none are dropped, as a decoder skips them.
std::vector<std::uint8_t> withReplacedMetadata(std::span<const std::uint8_t> jpeg, const ExifMaker& makeExif);

}  // namespace fotoschlank
