/*
 * Compares encodeJpeg with cjpeg byte for byte, giving both the same pixels, and checks the
 * segments it writes, its error for empty pictures and its handling of a used buffer. The pixels
 * come from a generated picture, a cut-out of a photograph or a decoded grey file. The output goes
 * into a vector owned by the caller, which several tests pass in again on purpose.
 */
#include "engine/jpeg_encode.h"

#include <random>

#include <gtest/gtest.h>

#include "engine/formats/jpeg_decode.h"
#include "runtime/errors.h"
#include "tests/support/same_bytes.h"
#include "tests/support/test_support.h"

namespace fotoschlank {
namespace {

// A synthetic picture with gradients, edges and noise.
Picture synthetic(int w, int h)
{
    Picture p = Picture::allocate(w, h, PixelFormat::Rgb24);
    // The standard fixes the sequence of mt19937, so the constant seed gives the same noise on
    // each run.
    std::mt19937 rng(42);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* px = p.row(y) + x * 3;
            px[0] = static_cast<std::uint8_t>(x * 255 / w);
            // Squares of 16 pixels: (16, 0) gives 1 and so 230, (16, 16) gives 2 and so 20.
            px[1] = static_cast<std::uint8_t>((x / 16 + y / 16) % 2 ? 230 : 20);
            px[2] = static_cast<std::uint8_t>(rng() % 256);
        }
    return p;
}

// A region of a real photograph.
Picture photoRegion()
{
    const auto bytes = test::readBytes(test::testdata("edge/eo_Landscape_1.jpg"));
    const Picture full = decodeJpeg(bytes.data(), bytes.size()).picture;
    // Neither side is a multiple of 8, so the encoder has to fill up blocks at the edges. The
    // photograph must be Rgb24 and at least 1001 x 703.
    Picture p = Picture::allocate(301, 203, PixelFormat::Rgb24);
    for (int y = 0; y < p.height(); ++y)
        std::copy(full.row(500 + y) + 700 * 3, full.row(500 + y) + (700 + 301) * 3, p.row(y));
    return p;
}

std::vector<std::uint8_t> cjpeg(const test::TempFolder& dir, const Picture& rgb, int quality)
{
    const std::string in = dir.file("in.ppm"), out = dir.file("out.jpg");
    // Hands over the first row's address alone, so the rows must follow one another without gaps.
    test::writePpm(in, rgb.width(), rgb.height(), rgb.row(0));
    // -baseline caps the quantiser steps at 255. Quality 1 multiplies the standard tables by 50,
    // which would turn a step of 16 into 800.
    EXPECT_EQ(test::run({"cjpeg", "-dct", "float", "-quality", std::to_string(quality), "-baseline", in}, out), 0);
    return test::readBytes(out);
}

TEST(JpegEncode_Oracle, BytesEqualCjpegFloatBaseline)
{
    test::TempFolder dir;
    const Picture pictures[] = {synthetic(123, 77), photoRegion()};
    std::vector<std::uint8_t> ours;
    for (const Picture& p : pictures)
        for (int q : {1, 10, 24, 25, 50, 75, 90, 100}) {
            encodeJpeg(p, q, ours);
            EXPECT_TRUE(test::sameBytes(ours, cjpeg(dir, p, q))) << p.width() << "x" << p.height() << " q=" << q;
        }
}

TEST(JpegEncode_Oracle, GreyPictureIsEncodedThroughItsPalette)
{
    const auto bytes = test::readBytes(test::testdata("edge/ljt_testimggray.jpg"));
    const Picture grey = decodeJpeg(bytes.data(), bytes.size()).picture;
    ASSERT_EQ(grey.format(), PixelFormat::Gray8);
    // Writes each palette level into three equal channels, as the grey picture is expected to give
    // the same file as this RGB one.
    Picture rgb = Picture::allocate(grey.width(), grey.height(), PixelFormat::Rgb24);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            for (int c = 0; c < 3; ++c)
                rgb.row(y)[x * 3 + c] = grey.palette()[grey.row(y)[x]];
    test::TempFolder dir;
    std::vector<std::uint8_t> ours;
    encodeJpeg(grey, 80, ours);
    EXPECT_TRUE(test::sameBytes(ours, cjpeg(dir, rgb, 80)));
}

TEST(JpegEncode_Output, BaselineThreeComponentsWithoutMetadata)
{
    std::vector<std::uint8_t> out;
    encodeJpeg(synthetic(64, 48), 75, out);
    ASSERT_GT(out.size(), 4u);
    EXPECT_EQ(out[0], 0xFF);
    EXPECT_EQ(out[1], 0xD8);
    bool sof0 = false;
    // Walks the segments up to SOS; behind it comes entropy-coded data that has no length fields.
    for (std::size_t i = 2; i + 4 < out.size() && out[i] == 0xFF;) {
        const int marker = out[i + 1];
        if (marker == 0xDA)
            break;
        EXPECT_NE(marker, 0xE1);  // no Exif
        EXPECT_NE(marker, 0xFE);  // no comment
        EXPECT_NE(marker, 0xC2);  // not progressive
        if (marker == 0xC0) {
            sof0 = true;
            // Marker, length, precision, height and width take nine bytes, so the component count
            // is at +9.
            EXPECT_EQ(out[i + 9], 3);  // components
        }
        // The length leaves out the marker's two bytes: 00 11 is 17, so the step is 19.
        i += 2 + std::size_t(out[i + 2] << 8 | out[i + 3]);
    }
    EXPECT_TRUE(sof0);
}

// The scaler never gives a side of 0; should one come, libjpeg refuses it
// rather than an empty file being written.
TEST(JpegEncode_Empty, ZeroSideIsAJpegError)
{
    // Filled beforehand, so that the check below shows the old contents are gone after the error.
    std::vector<std::uint8_t> out = {1, 2, 3};
    EXPECT_THROW(encodeJpeg(Picture::allocate(1024, 0, PixelFormat::Rgb24), 100, out), EJPEG);
    EXPECT_TRUE(out.empty());
    EXPECT_THROW(encodeJpeg(Picture::allocate(0, 0, PixelFormat::Rgb24), 100, out), EJPEG);
}

TEST(JpegEncode_Buffer, ReusedBufferGivesTheSameBytes)
{
    const Picture p = synthetic(400, 300);
    std::vector<std::uint8_t> a, b;
    // The shorter file that follows must not keep a tail of this one.
    encodeJpeg(p, 100, b);  // leaves a larger buffer behind
    encodeJpeg(p, 30, b);
    encodeJpeg(p, 30, a);
    EXPECT_TRUE(test::sameBytes(a, b));
}

}  // namespace
}  // namespace fotoschlank
