/*
 * Checks the row layout of Picture and the size limit that Picture::allocate and checkBitmapSize
 * enforce.
 */
#include "engine/picture.h"

#include <gtest/gtest.h>

#include "runtime/errors.h"

namespace fotoschlank {
namespace {

TEST(Picture_Allocate, GivesRowsOfTheFormatsWidth)
{
    Picture rgb = Picture::allocate(5, 4, PixelFormat::Rgb24);
    EXPECT_EQ(rgb.stride(), 15u);
    // Rows follow each other without padding: 3 rows of 5 x 3 = 15 bytes.
    EXPECT_EQ(rgb.row(3) - rgb.row(0), 45);
    Picture grey = Picture::allocate(5, 4, PixelFormat::Gray8);
    EXPECT_EQ(grey.stride(), 5u);
    EXPECT_TRUE(Picture::allocate(1024, 0, PixelFormat::Rgb24).empty());
}

TEST(Picture_Allocate, RefusesBitmapsAboveTwoGigabytes)
{
    // 65536 x 10923 x 3 is just above 2^31 bytes; the same in grey is within.
    const struct {
        int width, height;
        PixelFormat format;
    } refused[] = {
        {65536, 10923, PixelFormat::Rgb24},
        {65535, 65535, PixelFormat::Gray8},
        {49157, 27397, PixelFormat::Rgb24},
        {-1, 10, PixelFormat::Rgb24},
    };
    for (const auto& r : refused) {
        try {
            Picture::allocate(r.width, r.height, r.format);
            ADD_FAILURE() << r.width << " x " << r.height;
        } catch (const EOutOfResources& e) {
            EXPECT_STREQ(e.what(), "Systemressourcen erschöpft.");
        }
    }
    // 65536 x 10922 x 3 is 2,147,352,576, just below 2^31 = 2,147,483,648, and the grey size below
    // is exactly 2^31, which still passes. Only the check is called, so the test does not need 2
    // GB of memory.
    EXPECT_NO_THROW(checkBitmapSize(65536, 10922, 3));
    EXPECT_NO_THROW(checkBitmapSize(65536, 32768, 1));
}

}  // namespace
}  // namespace fotoschlank
