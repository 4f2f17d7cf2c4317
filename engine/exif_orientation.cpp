/*
 * Walks IFD0 alone through the bounds-checked TiffReader, without building directories, and
 * answers 1, upright, at the first thing that does not fit.
 */
#include "engine/exif_orientation.h"

#include <cstring>
#include <span>

#include "engine/exif_tiff.h"

namespace fotoschlank {

int exifOrientation(const std::uint8_t* segment, std::size_t size)
{
    constexpr std::size_t kHeader = 6;  // "Exif\0\0"
    // The prefix and the eight-byte TIFF header make 14 bytes at least, so r.u32(4) below needs no
    // has() check.
    if (size < kHeader + 8 || std::memcmp(segment, "Exif\0\0", kHeader) != 0)
        return 1;
    const std::uint8_t* tiff = segment + kHeader;
    const std::size_t tiffSize = size - kHeader;

    const std::span<const std::uint8_t> bytes(tiff, tiffSize);
    const std::optional<bool> bigEndian = tiff_internal::TiffReader::bigEndianOf(bytes);
    if (!bigEndian)
        return 1;

    const tiff_internal::TiffReader r(bytes, *bigEndian);
    const std::size_t ifd = r.u32(4);
    if (!r.has(ifd, 2))
        return 1;
    const std::size_t count = r.u16(ifd);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = ifd + 2 + i * 12;
        if (!r.has(entry, 12))
            return 1;
        if (r.u16(entry) != 0x0112)
            continue;
        if (r.u16(entry + 2) != tiff_type::kShort || r.u32(entry + 4) < 1)
            return 1;
        // A SHORT sits in the first two of the four value bytes in either byte order, hence u16
        // and not u32.
        const std::uint32_t value = r.u16(entry + 8);
        return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
    return 1;
}

}  // namespace fotoschlank
