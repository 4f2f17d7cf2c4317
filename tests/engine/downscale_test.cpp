/*
 * Checks the size rule and the box reduction of the scaler against independent calculations, then
 * the combined fit-to-limit step against the same work done in the other order. The pictures come
 * from randomPicture with fixed seeds, so a failure can be repeated and the same input can be
 * built twice. slowMean recomputes an area average pixel by pixel in doubles, and bytesOf flattens
 * a picture so that two results can be compared whole. scaledSize gives no value for a picture
 * that already fits, which is why its result is tested before it goes on to boxReduce.
 */
#include "engine/downscale.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "engine/fit_to_limit.h"
#include "engine/orientation.h"
#include "runtime/errors.h"
#include "tests/support/same_bytes.h"

namespace fotoschlank {
namespace {

TEST(Downscale_Size, FollowsTheRulesOfTheScaler)
{
    // The longer side becomes the limit and the other is truncated, not rounded: 1067 * 1024 /
    // 1600 = 682.88 gives 682, and 10 * 1024 / 1025 = 9.99 gives 9. A picture with both sides
    // within the limit has no new size at all.
    const struct {
        int w, h, limit;
        std::optional<PictureSize> expected;
    } cases[] = {
        {1024, 1024, 1024, std::nullopt},
        {800, 600, 1024, std::nullopt},
        {4000, 3000, 1024, PictureSize{1024, 768}},
        {3000, 4000, 1024, PictureSize{768, 1024}},
        {1600, 1067, 1024, PictureSize{1024, 682}},
        {800, 1200, 1024, PictureSize{682, 1024}},
        {2000, 2000, 1024, PictureSize{1024, 1024}},
        {1025, 10, 1024, PictureSize{1024, 9}},
        {5000, 3, 1024, PictureSize{1024, 1}},  // a side truncated to 0 becomes 1
        {3, 5000, 1024, PictureSize{1, 1024}},
        {5000, 5, 1024, PictureSize{1024, 1}},        // 1.024 truncates to 1 as ever
        {1024, 1025, 1024, PictureSize{1023, 1024}},  // only the height exceeds
        {640, 480, 1, PictureSize{1, 1}},
        {1, 1, 1, std::nullopt},
        {2, 1, 1, PictureSize{1, 1}},
        {65500, 65500, 2147483647, std::nullopt},
        {65500, 40000, 65499, PictureSize{65499, 39999}},  // 40000 * 65499 needs 64 bits
    };
    for (const auto& c : cases) {
        const auto got = scaledSize(c.w, c.h, c.limit);
        EXPECT_EQ(got.has_value(), c.expected.has_value()) << c.w << "x" << c.h << " L=" << c.limit;
        // A missing or surplus value has been reported by the check above; the sizes are compared
        // only when both exist, since an empty optional must not be dereferenced.
        if (got && c.expected) {
            EXPECT_EQ(got->width, c.expected->width) << c.w << "x" << c.h << " L=" << c.limit;
            EXPECT_EQ(got->height, c.expected->height) << c.w << "x" << c.h << " L=" << c.limit;
        }
    }
}

TEST(Downscale_Size, RefusesALimitBelowOne)
{
    // The last value is the smallest int, written as a difference because 2147483648 itself does
    // not fit a 32-bit int.
    for (const int limit : {0, -5, -2147483647 - 1}) {
        try {
            scaledSize(640, 480, limit);
            // Reached only if scaledSize returns; without it a missing exception would let the
            // test pass.
            ADD_FAILURE() << "no error for the limit " << limit;
        } catch (const EPixelLimitError& e) {
            EXPECT_STREQ(e.what(), "Die Pixel-Bildgröße muss mindestens 1 sein.");
        }
    }
}

// The same arguments give the same picture, since the sequence of mt19937 is fixed by the standard
// for each seed. The order test below relies on this to build its input a second time.
Picture randomPicture(int w, int h, PixelFormat format, unsigned seed)
{
    Picture p = Picture::allocate(w, h, format);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (std::size_t i = 0; i < p.stride(); ++i)
            p.row(y)[i] = static_cast<std::uint8_t>(rng());
    // The palette runs backwards, index 10 standing for 245, so code that took the indices for
    // brightness would give wrong means.
    if (format == PixelFormat::Gray8) {
        for (int i = 0; i < 256; ++i)
            p.palette()[std::size_t(i)] = static_cast<std::uint8_t>(255 - i);
        p.setPaletteSize(256);
    }
    return p;
}

// The straightforward area average in doubles: destination pixel (x, y)
// covers [x W/w, (x+1) W/w) x [y H/h, (y+1) H/h) of the source.
double slowMean(const Picture& s, int w, int h, int x, int y, int c)
{
    // With 10 columns reduced to 3, x = 1 covers 3.333 to 6.667: columns 3 to 6 count with the
    // weights 0.667, 1, 1 and 0.667.
    const double x0 = double(x) * s.width() / w, x1 = double(x + 1) * s.width() / w;
    const double y0 = double(y) * s.height() / h, y1 = double(y + 1) * s.height() / h;
    double sum = 0, area = 0;
    for (int j = int(std::floor(y0)); j < int(std::ceil(y1)) && j < s.height(); ++j) {
        const double fy = std::min<double>(j + 1, y1) - std::max<double>(j, y0);
        for (int i = int(std::floor(x0)); i < int(std::ceil(x1)) && i < s.width(); ++i) {
            const double fx = std::min<double>(i + 1, x1) - std::max<double>(i, x0);
            // A grey pixel is one byte that selects a palette value, so the channel c plays no
            // part there.
            const int v = s.format() == PixelFormat::Gray8 ? s.palette()[s.row(j)[i]] : s.row(j)[i * 3 + c];
            sum += fx * fy * v;
            area += fx * fy;
        }
    }
    return sum / area;
}

TEST(Downscale_Box, ExactMeanOnWholeFactors)
{
    // Both factors are exactly 4, so no source pixel is split and the expected mean can be worked
    // out in integers.
    const Picture s = randomPicture(12, 8, PixelFormat::Rgb24, 1);
    const Picture d = boxReduce(s, {3, 2});  // blocks of 4 x 4
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int j = 0; j < 4; ++j)
                    for (int i = 0; i < 4; ++i)
                        sum += s.row(y * 4 + j)[(x * 4 + i) * 3 + c];
                // Adding half the divisor rounds halves up: a sum of 40 (2.5) gives 3, a sum of 39
                // gives 2.
                EXPECT_EQ(d.row(y)[x * 3 + c], (sum + 8) / 16) << x << "," << y << "," << c;
            }
}

TEST(Downscale_Box, FractionalEdgesWeightedAsTheAreaAverage)
{
    const struct {
        int w, h, nw, nh;
        PixelFormat format;
    } cases[] = {
        {10, 7, 3, 2, PixelFormat::Rgb24},   {37, 23, 11, 9, PixelFormat::Rgb24},
        {5, 5, 4, 4, PixelFormat::Rgb24},    {101, 3, 100, 1, PixelFormat::Rgb24},
        {29, 31, 7, 13, PixelFormat::Gray8}, {9, 9, 9, 9, PixelFormat::Rgb24},  // same size: a copy
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " -> " + std::to_string(c.nw) + "x" +
                     std::to_string(c.nh));
        const Picture s = randomPicture(c.w, c.h, c.format, unsigned(c.w * c.h));
        const Picture d = boxReduce(s, {c.nw, c.nh});
        // The loops below read three bytes per pixel, so any other format has to end the test
        // here.
        ASSERT_EQ(d.format(), PixelFormat::Rgb24);
        for (int y = 0; y < c.nh; ++y)
            for (int x = 0; x < c.nw; ++x)
                for (int ch = 0; ch < 3; ++ch) {
                    const double expected = slowMean(s, c.nw, c.nh, x, y, c.format == PixelFormat::Gray8 ? 0 : ch);
                    // Half a unit admits the nearest integer; for a mean of exactly 127.5 both 127
                    // and 128 pass. The 1e-9 absorbs the rounding errors of the doubles in
                    // slowMean.
                    EXPECT_NEAR(d.row(y)[x * 3 + ch], expected, 0.5 + 1e-9) << x << "," << y << "," << ch;
                }
    }
}

TEST(Downscale_Box, GreyComesOutAsEqualRgb)
{
    const Picture s = randomPicture(40, 30, PixelFormat::Gray8, 7);
    const Picture d = boxReduce(s, {13, 10});
    for (int y = 0; y < d.height(); ++y)
        for (int x = 0; x < d.width(); ++x) {
            // Equality is exact here, where the comparison with slowMean would let the channels
            // differ by one at a half.
            EXPECT_EQ(d.row(y)[x * 3], d.row(y)[x * 3 + 1]);
            EXPECT_EQ(d.row(y)[x * 3], d.row(y)[x * 3 + 2]);
        }
}

TEST(Downscale_Box, ZeroSideGivesAnEmptyPicture)
{
    const Picture s = randomPicture(50, 3, PixelFormat::Rgb24, 3);
    // No error may be thrown, and the empty result still reports the size asked for: 10 x 0 keeps
    // its width of 10.
    for (const PictureSize size : {PictureSize{10, 0}, PictureSize{0, 0}, PictureSize{0, 2}}) {
        const Picture d = boxReduce(s, size);
        EXPECT_TRUE(d.empty());
        EXPECT_EQ(d.width(), size.width);
        EXPECT_EQ(d.height(), size.height);
    }
}

// Takes whole strides row by row, so any bytes beyond the last pixel of a row would take part in
// the comparison too.
std::vector<std::uint8_t> bytesOf(const Picture& p)
{
    std::vector<std::uint8_t> v;
    for (int y = 0; y < p.height(); ++y)
        v.insert(v.end(), p.row(y), p.row(y) + p.stride());
    return v;
}

TEST(FitToLimit_Order, ScalingBeforeTheTurnGivesTheSameAsAfter)
{
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const Picture stored = randomPicture(53, 31, PixelFormat::Rgb24, unsigned(orientation));
        Picture copy = Picture::allocate(53, 31, PixelFormat::Rgb24);
        // One copy for all 31 rows presumes that they lie directly behind one another, with the
        // same stride in both pictures.
        std::copy(stored.row(0), stored.row(0) + stored.stride() * 31, copy.row(0));

        // The copy is given away here, so the other path draws its input again from the same seed.
        const Picture fast = AendereBildGroesse(std::move(copy), orientation, 20);
        const Picture upright =
            orient(Picture(randomPicture(53, 31, PixelFormat::Rgb24, unsigned(orientation))), orientation);
        // Orientations 5 to 8 swap the sides: 31 x 53 becomes 11 x 20, while the others take 53 x
        // 31 to 20 x 11 (31 * 20 / 53 = 11.7).
        const auto size = scaledSize(upright.width(), upright.height(), 20);
        ASSERT_TRUE(size);
        const Picture slow = boxReduce(upright, *size);
        EXPECT_EQ(fast.width(), slow.width()) << orientation;
        EXPECT_EQ(fast.height(), slow.height()) << orientation;
        EXPECT_TRUE(test::sameBytes(bytesOf(fast), bytesOf(slow))) << orientation;
    }
}

TEST(FitToLimit_Limit, WithinTheLimitOnlyTurns)
{
    // The longer side equals the limit, which still counts as fitting. That the format stays Gray8
    // shows that no reduction ran, as boxReduce gives Rgb24 for grey sources too.
    Picture grey = randomPicture(30, 20, PixelFormat::Gray8, 5);
    const Picture kept = AendereBildGroesse(std::move(grey), 6, 30);
    EXPECT_EQ(kept.format(), PixelFormat::Gray8);
    EXPECT_EQ(kept.width(), 20);
    EXPECT_EQ(kept.height(), 30);
}

}  // namespace
}  // namespace fotoschlank
