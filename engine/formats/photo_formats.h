// The photo formats a run decodes, one entry each: its signature (how its
// bytes begin), its decoder, and whether it is always re-encoded. The names
// that admit a file and its output name are the format's name rules
// (runtime/photo_names.h); the bytes choose the decoder, so that a HEIC
// saved under a .jpg name is decoded as a HEIC, and a JPEG under a .heic
// name as a JPEG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/formats/jpeg_decode.h"
#include "runtime/photo_names.h"

namespace fotoschlank {

struct PhotoFormatEntry {
    PhotoFormat format;
    // True when the first bytes of a file are this format's.
    bool (*hasSignature)(std::span<const std::uint8_t> head);
    // The whole file's bytes to an 8-bit RGB picture with its colour
    // description and metadata; with an early limit, a decoder that can
    // reduces the rows as they arrive. Throws the format's errors.
    DecodedPhoto (*decode)(const std::vector<std::uint8_t>& bytes, std::optional<int> earlyLimit);
    // A copy of the file would be of no use to whoever receives it.
    bool alwaysReencoded;
};

// Enough of a file's beginning for every signature.
inline constexpr std::size_t kSignatureBytes = 64;

const PhotoFormatEntry& photoFormatEntry(PhotoFormat format);

// The format whose signature the bytes begin with; the format the name
// admitted the file as when none does (the decoder then names what is wrong).
const PhotoFormatEntry& photoFormatOfBytes(std::span<const std::uint8_t> head, PhotoFormat named);

}  // namespace fotoschlank
