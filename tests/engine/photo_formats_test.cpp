/*
 * Checks how photoFormatOfBytes settles a photo's format from the start of its content and the
 * format its name suggests. Recognised content wins over the name; content that is unknown or too
 * short leaves the name's format in force.
 */
#include "engine/formats/photo_formats.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace fotoschlank {
namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text)
{
    return {text.begin(), text.end()};
}

// The first bytes choose the format; bytes of none leave the name's.
TEST(PhotoFormats, TheFirstBytesChooseTheFormat)
{
    const std::vector<std::uint8_t> jpeg = test::readBytes(test::testdata("colour/display-p3.jpg"));
    const std::vector<std::uint8_t> heic = test::readBytes(test::testdata("heic/small.heic"));
    // An ftyp box of 0x18 = 24 bytes: size, type, main brand, version and two compatible brands, 4
    // bytes each. The literal is split after \x18 because the f of "ftyp" is a hex digit and would
    // be read as part of the escape. The length is given because of the zeros.
    std::vector<std::uint8_t> mif1 = bytesOf(std::string("\0\0\0\x18"
                                                         "ftypmif1\0\0\0\0mif1heic",
                                                         24));
    const struct {
        const char* what;
        std::vector<std::uint8_t> head;
        PhotoFormat named;
        PhotoFormat chosen;
    } cases[] = {
        {"JPEG under a HEIC name", jpeg, PhotoFormat::Heic, PhotoFormat::Jpeg},
        {"JPEG", jpeg, PhotoFormat::Jpeg, PhotoFormat::Jpeg},
        {"HEIC under a JPEG name", heic, PhotoFormat::Jpeg, PhotoFormat::Heic},
        {"HEIF brand among the compatible ones", mif1, PhotoFormat::Jpeg, PhotoFormat::Heic},
        {"text", bytesOf("kein Bild, nur Text"), PhotoFormat::Jpeg, PhotoFormat::Jpeg},
        {"text under a HEIC name", bytesOf("kein Bild, nur Text"), PhotoFormat::Heic, PhotoFormat::Heic},
        {"empty", {}, PhotoFormat::Heic, PhotoFormat::Heic},
        {"two bytes of a JPEG start", {0xFF, 0xD8}, PhotoFormat::Heic, PhotoFormat::Heic},
        {"an MP4 box",
         bytesOf(std::string("\0\0\0\x14"
                             "ftypisom\0\0\0\0mp41",
                             20)),
         PhotoFormat::Heic, PhotoFormat::Heic},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PhotoFormatEntry& entry = photoFormatOfBytes(c.head, c.named);
        EXPECT_EQ(entry.format, c.chosen);
        // Of the two formats, HEIC is the one re-encoded whatever its size.
        EXPECT_EQ(entry.alwaysReencoded, c.chosen == PhotoFormat::Heic);
    }
}

}  // namespace
}  // namespace fotoschlank
