/*
 * Checks that the orientation is read from an Exif payload in either byte order, and that damaged,
 * truncated or out-of-range input gives 1. exifWith builds the payloads and the tests then
 * overwrite single bytes at fixed positions, so its layout and those positions have to change
 * together.
 */
#include "engine/exif_orientation.h"

#include <vector>

#include <gtest/gtest.h>

namespace fotoschlank {
namespace {

// An Exif APP1 payload with IFD0 holding a few tags, the orientation among them.
std::vector<std::uint8_t> exifWith(bool bigEndian, std::uint16_t type, std::uint32_t value, int entries = 3)
{
    std::vector<std::uint8_t> s = {'E', 'x', 'i', 'f', 0, 0};
    auto u16 = [&](std::uint32_t v) {
        if (bigEndian) {
            s.push_back(std::uint8_t(v >> 8));
            s.push_back(std::uint8_t(v));
        } else {
            s.push_back(std::uint8_t(v));
            s.push_back(std::uint8_t(v >> 8));
        }
    };
    auto u32 = [&](std::uint32_t v) {
        if (bigEndian) {
            u16(v >> 16);
            u16(v & 0xFFFF);
        } else {
            u16(v & 0xFFFF);
            u16(v >> 16);
        }
    };
    const std::uint8_t order = bigEndian ? 'M' : 'I';
    s.push_back(order);
    s.push_back(order);
    u16(42);
    // Counted from the byte order mark, not from the start of the payload: IFD0 begins at byte 6 +
    // 8 = 14.
    u32(8);
    u16(std::uint32_t(entries));
    for (int i = 0; i < entries; ++i) {
        // The orientation comes last, so the reader has to walk past the other entries to find it.
        const bool orientation = i == entries - 1;
        u16(orientation ? 0x0112 : 0x010F + i);  // Make, Model before it
        u16(type);
        u32(1);
        if (orientation) {
            // A SHORT fills the first two of the four value bytes; the zeros pad the rest.
            u16(value);
            u16(0);
        } else {
            u32(0);
        }
    }
    u32(0);
    return s;
}

TEST(ExifOrientation_Parse, ReadsBothByteOrders)
{
    for (bool bigEndian : {false, true}) {
        for (std::uint32_t v = 1; v <= 8; ++v) {
            const auto s = exifWith(bigEndian, 3, v);
            EXPECT_EQ(exifOrientation(s.data(), s.size()), int(v)) << bigEndian << " " << v;
        }
    }
}

TEST(ExifOrientation_Parse, MalformedOrOutOfRangeGivesOne)
{
    auto zero = exifWith(false, 3, 0);
    auto nine = exifWith(true, 3, 9);
    auto asLong = exifWith(false, 4, 6);  // wrong type
    auto noExif = exifWith(false, 3, 6);
    noExif[0] = 'X';
    auto badOrder = exifWith(false, 3, 6);
    badOrder[6] = 'X';
    auto badOffset = exifWith(false, 3, 6);
    // The low byte of the little-endian offset: 8 becomes 240, in a payload of 56 bytes.
    badOffset[10] = 0xF0;                   // IFD0 far outside
    auto hugeCount = exifWith(true, 3, 6);  // entries run past the end, no orientation among them
    hugeCount[14] = 0xFF;
    hugeCount[15] = 0xFF;
    // The low byte of the third entry's tag, at 41, turns 0x0112 into 0x0113.
    hugeCount[16 + 2 * 12 + 1] = 0x13;
    for (const auto* s : {&zero, &nine, &asLong, &noExif, &badOrder, &badOffset, &hugeCount})
        EXPECT_EQ(exifOrientation(s->data(), s->size()), 1);

    const auto good = exifWith(true, 3, 6);
    // The last entry ends at byte 52 of 56; only the four bytes of the next directory's offset
    // behind it may be missing.
    for (std::size_t cut = 0; cut < good.size() - 4; ++cut) {  // every truncation before the value
        const int o = exifOrientation(good.data(), cut);
        EXPECT_EQ(o, 1) << cut;
    }
}

}  // namespace
}  // namespace fotoschlank
