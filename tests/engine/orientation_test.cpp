#include "engine/orientation.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/formats/jpeg_decode.h"
#include "tests/support/test_support.h"

namespace fotoschlank {
namespace {

// A 3 x 2 grey picture whose pixels are the letters
//   a b c
//   d e f
Picture letters()
{
    Picture p = Picture::allocate(3, 2, PixelFormat::Gray8);
    const std::string s = "abcdef";
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            p.row(y)[x] = static_cast<std::uint8_t>(s[std::size_t(y * 3 + x)]);
    return p;
}

std::string rowsOf(const Picture& p)
{
    std::string s;
    for (int y = 0; y < p.height(); ++y) {
        if (y)
            s += '/';
        s.append(reinterpret_cast<const char*>(p.row(y)), p.stride());
    }
    return s;
}

TEST(Orientation_Orient, TurnsAndMirrorsAsTheExifTagSays)
{
    // The stored letters of each orientation, drawn upright by hand.
    const struct {
        int orientation;
        const char* upright;
    } cases[] = {
        {1, "abc/def"},  {2, "cba/fed"},  // mirrored left to right
        {3, "fed/cba"},                   // half a turn
        {4, "def/abc"},                   // mirrored top to bottom
        {5, "ad/be/cf"},                  // transposed
        {6, "da/eb/fc"},                  // a quarter turn clockwise
        {7, "fc/eb/da"},                  // transversed
        {8, "cf/be/ad"},                  // a quarter turn anticlockwise
        {0, "abc/def"},                   // invalid values leave it
        {9, "abc/def"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rowsOf(orient(letters(), c.orientation)), c.upright) << c.orientation;
}

TEST(Orientation_Orient, KeepsRgbTriplesTogether)
{
    Picture p = Picture::allocate(2, 1, PixelFormat::Rgb24);
    const std::uint8_t px[] = {1, 2, 3, 4, 5, 6};
    std::copy(std::begin(px), std::end(px), p.row(0));
    const Picture q = orient(std::move(p), 6);
    ASSERT_EQ(q.width(), 1);
    ASSERT_EQ(q.height(), 2);
    EXPECT_EQ(std::vector<std::uint8_t>(q.row(0), q.row(0) + 3), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(std::vector<std::uint8_t>(q.row(1), q.row(1) + 3), (std::vector<std::uint8_t>{4, 5, 6}));
}

TEST(Orientation_Photos, EveryTaggedPhotoTurnsUprightLikeTheReference)
{
    for (const std::string kind : {"Landscape", "Portrait"}) {
        const auto refBytes = test::readBytes(test::testdata("edge/eo_" + kind + "_1.jpg"));
        const Picture reference = decodeJpeg(refBytes.data(), refBytes.size()).picture;
        for (int n = 2; n <= 8; ++n) {
            SCOPED_TRACE(kind + " " + std::to_string(n));
            const auto bytes = test::readBytes(test::testdata("edge/eo_" + kind + "_" + std::to_string(n) + ".jpg"));
            DecodedPhoto d = decodeJpeg(bytes.data(), bytes.size());
            ASSERT_EQ(d.orientation, n);
            const Picture upright = orient(std::move(d.picture), d.orientation);
            ASSERT_EQ(upright.width(), reference.width());
            ASSERT_EQ(upright.height(), reference.height());
            // The files were re-encoded when turned: small differences only.
            // A wrong turn or mirror differs by more than 70 on these photos.
            EXPECT_LT(test::meanDifference(upright, reference), 10.0);
        }
    }
}

}  // namespace
}  // namespace fotoschlank
