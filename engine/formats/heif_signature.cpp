/*
 * Recognises a HEIF file by the brands in its leading ftyp box, and turns down such a file where a
 * JPEG was expected. Only the first bytes are looked at, so a match says nothing about whether the
 * rest can be decoded.
 */
#include "engine/formats/heif_signature.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "runtime/errors.h"

namespace fotoschlank {

namespace {

constexpr std::array<const char*, 10> kHeifBrands = {"heic", "heix", "heim", "heis", "hevc",
                                                     "hevx", "hevm", "hevs", "mif1", "msf1"};
constexpr int kNoJpegStart = 53;  // libjpeg's JERR_NO_SOI

// Compares four bytes without a terminator; the caller makes sure they are there.
bool isHeifBrand(const std::uint8_t* brand)
{
    return std::any_of(kHeifBrands.begin(), kHeifBrands.end(),
                       [&](const char* b) { return std::memcmp(brand, b, 4) == 0; });
}

}  // namespace

bool looksLikeHeif(std::span<const std::uint8_t> bytes)
{
    // size, "ftyp", major brand, minor version, compatible brands
    if (bytes.size() < 16 || std::memcmp(bytes.data() + 4, "ftyp", 4) != 0)
        return false;
    const std::size_t boxSize =
        std::size_t(bytes[0]) << 24 | std::size_t(bytes[1]) << 16 | std::size_t(bytes[2]) << 8 | std::size_t(bytes[3]);
    if (boxSize < 16)
        return false;
    // The declared size may exceed the bytes at hand, so the smaller one bounds the search. A box
    // of 24 bytes has compatible brands at 16 and 20; offset 12, the minor version, is left out.
    const std::size_t end = std::min(boxSize, bytes.size());
    if (isHeifBrand(bytes.data() + 8))
        return true;
    for (std::size_t at = 16; at + 4 <= end; at += 4)
        if (isHeifBrand(bytes.data() + at))
            return true;
    return false;
}

// Returns quietly for anything that does not look like HEIF.
void refuseHeifAsJpeg(std::span<const std::uint8_t> bytes)
{
    if (looksLikeHeif(bytes))
        throw EJPEG(kNoJpegStart, "Die Datei ist kein JPEG-Bild, sondern ein HEIC/HEIF-Bild mit falscher Endung");
}

}  // namespace fotoschlank
