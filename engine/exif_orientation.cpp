#include "engine/exif_orientation.h"

#include <cstring>

namespace fotoschlank {

namespace {

class TiffReader {
public:
    TiffReader(const std::uint8_t* data, std::size_t size, bool bigEndian)
        : data_(data), size_(size), bigEndian_(bigEndian)
    {}

    bool has(std::size_t offset, std::size_t count) const { return offset <= size_ && count <= size_ - offset; }
    std::uint32_t u16(std::size_t offset) const
    {
        const std::uint32_t a = data_[offset], b = data_[offset + 1];
        return bigEndian_ ? (a << 8 | b) : (b << 8 | a);
    }
    std::uint32_t u32(std::size_t offset) const
    {
        const std::uint32_t hi = u16(offset), lo = u16(offset + 2);
        return bigEndian_ ? (hi << 16 | lo) : (lo << 16 | hi);
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    bool bigEndian_;
};

}  // namespace

int exifOrientation(const std::uint8_t* segment, std::size_t size)
{
    constexpr std::size_t kHeader = 6;  // "Exif\0\0"
    if (size < kHeader + 8 || std::memcmp(segment, "Exif\0\0", kHeader) != 0)
        return 1;
    const std::uint8_t* tiff = segment + kHeader;
    const std::size_t tiffSize = size - kHeader;

    bool bigEndian = false;
    if (std::memcmp(tiff, "II*\0", 4) == 0)
        bigEndian = false;
    else if (std::memcmp(tiff, "MM\0*", 4) == 0)
        bigEndian = true;
    else
        return 1;

    const TiffReader r(tiff, tiffSize, bigEndian);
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
        constexpr std::uint32_t kShort = 3;
        if (r.u16(entry + 2) != kShort || r.u32(entry + 4) < 1)
            return 1;
        const std::uint32_t value = r.u16(entry + 8);
        return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
    return 1;
}

}  // namespace fotoschlank
