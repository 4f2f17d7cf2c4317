// Whether bytes begin as a HEIC/HEIF file does: an ISO media file whose
// "ftyp" box names a HEIF brand. Lets a HEIC photo saved under a JPEG name
// be named for what it is instead of failing as a JPEG without a text.
#pragma once

#include <cstdint>
#include <span>

namespace fotoschlank {

bool looksLikeHeif(std::span<const std::uint8_t> bytes);

// Throws EJPEG with libjpeg's code 53 (no JPEG start) and a text that names
// HEIC when the bytes look like HEIF; else returns.
void refuseHeifAsJpeg(std::span<const std::uint8_t> bytes);

}  // namespace fotoschlank
