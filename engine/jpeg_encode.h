// Encoding a picture into a baseline JFIF file in memory, as the window's
// picture class does: RGB input, libjpeg's defaults, the standard tables
// scaled to the quality (baseline forced), float forward DCT, all tables
// written, no metadata unless an Exif segment is given.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/picture.h"

namespace fotoschlank {

// Replaces the contents of `out` with the encoding of `picture` at `quality`
// (libjpeg's 1..100). A Gray8 picture is expanded through its palette. Throws
// EJPEG for a libjpeg error (an empty picture among them) and EOutOfMemory
// "Expandieren des Speicher-Stream wegen Speichermangel nicht möglich" when
// the memory for the bytes runs out. A non-empty `exif` (the APP1 payload,
// at most 65533 bytes) is written right after the JFIF header; the rest of
// the bytes are those without it.
void encodeJpeg(const Picture& picture, int quality, std::vector<std::uint8_t>& out,
                std::span<const std::uint8_t> exif = {});

}  // namespace fotoschlank
