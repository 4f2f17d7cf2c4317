// The TIFF structure inside an Exif APP1 segment, read into its directories
// and written back, in either byte order. Only the directories this program
// passes on are read: IFD0, its Exif directory and that one's
// interoperability directory. The GPS directory and IFD1 (the thumbnail) are
// never followed, so nothing read here can hold a location or a thumbnail.
// Hostile data (offsets out of range, directories that loop, huge counts) is
// refused as a whole; reading never goes outside the given bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace fotoschlank {

struct TiffEntry {
    std::uint16_t tag = 0;
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    std::vector<std::uint8_t> value;  // count values of the type, in the structure's byte order
};

using TiffDirectory = std::vector<TiffEntry>;

struct ExifDirectories {
    bool bigEndian = false;  // "MM"; else "II"
    TiffDirectory ifd0;      // without the pointers to other directories
    TiffDirectory exif;      // the same; empty when there is none
    TiffDirectory interop;
};

namespace exif_tag {
inline constexpr std::uint16_t kExifPointer = 0x8769;
inline constexpr std::uint16_t kGpsPointer = 0x8825;
inline constexpr std::uint16_t kInteropPointer = 0xA005;
}  // namespace exif_tag

namespace tiff_type {
inline constexpr std::uint16_t kAscii = 2;
inline constexpr std::uint16_t kShort = 3;
inline constexpr std::uint16_t kLong = 4;
inline constexpr std::uint16_t kUndefined = 7;
}  // namespace tiff_type

// The most bytes a TIFF structure may have: an APP1 segment holds 65533
// bytes of data, of which "Exif\0\0" takes six.
inline constexpr std::size_t kMaxExifTiffBytes = 65533 - 6;

// The directories of `tiff` (the bytes after "Exif\0\0"), or nothing when its
// header or any directory that is followed is not sound: a byte order other
// than II or MM, a directory or value outside the bytes, a directory reached
// twice, or more value bytes in all than kMaxExifTiffBytes. Entries of a type
// whose size is unknown are left out, as are the pointers to the GPS
// directory and IFD1.
std::optional<ExifDirectories> readExifDirectories(std::span<const std::uint8_t> tiff);

// The TIFF structure of `directories`: IFD0 with a pointer to the Exif
// directory (when it has entries), which points to the interoperability
// directory (when both have entries); no IFD1. Entries in ascending tag order
// (the first of equal tags kept), values longer than four bytes after their
// directory at even offsets. Nothing when the result would be longer than
// kMaxExifTiffBytes.
std::optional<std::vector<std::uint8_t>> writeExifDirectories(const ExifDirectories& directories);

// Entries made in the given byte order.
TiffEntry shortEntry(bool bigEndian, std::uint16_t tag, std::uint16_t value);
TiffEntry longEntry(bool bigEndian, std::uint16_t tag, std::uint32_t value);

// The entry of `tag`, or null.
const TiffEntry* findEntry(const TiffDirectory& directory, std::uint16_t tag);

// The first value of a SHORT or LONG entry, or nothing.
std::optional<std::uint32_t> unsignedValue(const TiffEntry& entry, bool bigEndian);

namespace tiff_internal {

// Numbers of a TIFF structure in its byte order; callers check has() first.
class TiffReader {
public:
    TiffReader(std::span<const std::uint8_t> bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

    // The byte order of the header "II*\0" or "MM\0*", or nothing.
    static std::optional<bool> bigEndianOf(std::span<const std::uint8_t> tiff);

    bool has(std::uint64_t offset, std::uint64_t count) const
    {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }
    std::uint32_t u16(std::size_t offset) const
    {
        const std::uint32_t a = bytes_[offset], b = bytes_[offset + 1];
        return bigEndian_ ? (a << 8 | b) : (b << 8 | a);
    }
    std::uint32_t u32(std::size_t offset) const
    {
        const std::uint32_t hi = u16(offset), lo = u16(offset + 2);
        return bigEndian_ ? (hi << 16 | lo) : (lo << 16 | hi);
    }
    std::span<const std::uint8_t> bytes() const { return bytes_; }

private:
    std::span<const std::uint8_t> bytes_;
    bool bigEndian_;
};

}  // namespace tiff_internal

}  // namespace fotoschlank
