/*
 * Holds decodeJpeg against djpeg's output byte for byte, and checks its errors, reduction while
 * decoding and the orientation it reports. Pictures are flattened by samplesOf into one run of
 * samples, the form in which readPnm returns djpeg's file. The oracle tests therefore need a djpeg
 * whose arithmetic matches the decoder's exactly. Reduction has no outside reference: it is
 * compared with boxReduce applied to the full picture.
 */
#include "engine/formats/jpeg_decode.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/downscale.h"
#include "runtime/errors.h"
#include "tests/support/same_bytes.h"
#include "tests/support/test_support.h"

namespace fotoschlank {
namespace {

// Passes no size callback, so the picture comes back at its full size.
DecodedPhoto decodeFile(const std::string& path)
{
    const auto bytes = test::readBytes(path);
    return decodeJpeg(bytes.data(), bytes.size());
}

// The picture's samples as djpeg writes them (grey through the palette).
std::vector<std::uint8_t> samplesOf(const Picture& p)
{
    std::vector<std::uint8_t> s;
    for (int y = 0; y < p.height(); ++y) {
        const std::uint8_t* row = p.row(y);
        // Takes the whole stride of each row, so the comparisons hold only while rows carry no
        // padding. A Gray8 byte is a palette index and has to be looked up to give the grey level.
        for (std::size_t i = 0; i < p.stride(); ++i)
            s.push_back(p.format() == PixelFormat::Gray8 ? p.palette()[row[i]] : row[i]);
    }
    return s;
}

// The float DCT is requested explicitly because libjpeg's integer versions round differently,
// which an exact comparison would not forgive.
TEST(JpegDecode_Oracle, ColourPixelsEqualDjpegFloat)
{
    const char* files[] = {
        "edge/ljt_testorig.jpg",                 // baseline 4:2:0
        "edge/ljt_testimgp.jpg",                 // progressive
        "edge/jd_restarts.jpg",                  // restart markers
        "edge/pil_pil_sample_rgb.jpg",           // 4:4:4
        "edge/ljt_testimgcrop.jpg",              // size not a multiple of the MCU
        "edge/jsuite_baseline_32x32x8_rgb.jpg",  // RGB colour space
        "edge/jsuite_baseline_32x32x8_ycbcr_2x2_2x1_1x2.jpg",
        "edge/pil_truncated_jpeg.jpg",  // ends early: warnings only
        "edge/ljt_testimgari.jpg",      // arithmetic coding
    };
    test::TempFolder dir;
    for (const char* f : files) {
        SCOPED_TRACE(f);
        const std::string out = dir.file("out.ppm");
        // Exit status 2: decoded with warnings.
        const int status = test::run({"djpeg", "-dct", "float", "-pnm", test::testdata(f)}, out);
        ASSERT_TRUE(status == 0 || status == 2);
        const test::Pnm expected = test::readPnm(out);
        const DecodedPhoto decoded = decodeFile(test::testdata(f));
        // Checked before the samples are compared, since samplesOf treats a Gray8 picture
        // differently.
        ASSERT_EQ(decoded.picture.format(), PixelFormat::Rgb24);
        ASSERT_EQ(expected.channels, 3);
        EXPECT_EQ(decoded.picture.width(), expected.width);
        EXPECT_EQ(decoded.picture.height(), expected.height);
        EXPECT_TRUE(test::sameBytes(samplesOf(decoded.picture), expected.samples));
    }
}

// Floyd-Steinberg dithering carries each pixel's rounding error on to its neighbours. One
// deviating level or a different scan direction would thus spread through the picture, so equal
// bytes confirm the palette and the order of processing together.
TEST(JpegDecode_Oracle, GreyLevelsEqualDjpegWith236ColoursAndFloydSteinberg)
{
    const char* files[] = {
        "edge/ljt_testimggray.jpg",
        "edge/pil_hopper_gray.jpg",
        "edge/jsuite_progressive_huffman_32x32x8_grayscale_successive.jpg",
        "edge/jd_grayscale_16x24_sampling2x2.jpg",
    };
    test::TempFolder dir;
    for (const char* f : files) {
        SCOPED_TRACE(f);
        const std::string out = dir.file("out.pgm");
        // Unlike in the colour test, a status of 2 is not accepted: these files must decode
        // without warnings.
        ASSERT_EQ(
            test::run({"djpeg", "-dct", "float", "-colors", "236", "-dither", "fs", "-pnm", test::testdata(f)}, out),
            0);
        const test::Pnm expected = test::readPnm(out);
        const DecodedPhoto decoded = decodeFile(test::testdata(f));
        ASSERT_EQ(decoded.picture.format(), PixelFormat::Gray8);
        EXPECT_EQ(decoded.picture.paletteSize(), 236);
        ASSERT_EQ(expected.channels, 1);
        EXPECT_EQ(decoded.picture.width(), expected.width);
        EXPECT_TRUE(test::sameBytes(samplesOf(decoded.picture), expected.samples));
    }
}

TEST(JpegDecode_FourComponents, CmykLooksLikeTheSameRgbPicture)
{
    // The same photograph stored as Adobe YCCK and as YCbCr.
    const Picture cmyk = decodeFile(test::testdata("edge/pil_pil_sample_cmyk.jpg")).picture;
    const Picture rgb = decodeFile(test::testdata("edge/pil_pil_sample_rgb.jpg")).picture;
    ASSERT_EQ(cmyk.format(), PixelFormat::Rgb24);
    ASSERT_EQ(cmyk.width(), rgb.width());
    ASSERT_EQ(cmyk.height(), rgb.height());
    // The same index runs through both vectors, which is why format and size are asserted first.
    const auto a = samplesOf(cmyk), b = samplesOf(rgb);
    double total = 0;
    // Mean absolute difference per sample, on a scale of 0 to 255. An inverted sample of 200 would
    // come out as 55 and add 145 to the sum.
    for (std::size_t i = 0; i < a.size(); ++i)
        total += std::abs(int(a[i]) - int(b[i]));
    // Colour management differs between the two files; a wrong inversion
    // or channel order is off by far more than this.
    EXPECT_LT(total / double(a.size()), 20.0);
}

// Looks at format and width alone; the colours are judged by the test above for one photograph.
TEST(JpegDecode_FourComponents, EveryCmykAndYcckFileGivesRgb)
{
    for (const char* f : {"edge/jd_jpg-cmyk-1.jpg", "edge/jd_jpg-cmyk-2.jpg", "edge/jd_ycck.jpg",
                          "edge/jsuite_baseline_32x32x8_cmyk.jpg", "edge/jd_1cbb1bb37d62c44f67374cd451643dc4.jpg"}) {
        const Picture p = decodeFile(test::testdata(f)).picture;
        EXPECT_EQ(p.format(), PixelFormat::Rgb24) << f;
        EXPECT_GT(p.width(), 0) << f;
    }
}

TEST(JpegDecode_Errors, NoJpegGivesLibjpegCode53)
{
    const std::string text = "Dies ist keine JPEG-Datei, nur Text.\n";
    // Caught by hand instead of with EXPECT_THROW, because code and message are examined as well.
    // The text begins with "Di" where a JPEG has FF D8.
    try {
        decodeJpeg(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        FAIL();
    } catch (const EJPEG& e) {
        EXPECT_EQ(e.code(), 53);
        EXPECT_STREQ(e.what(), "JPEG-Fehler #53");
    }
}

TEST(JpegDecode_Errors, BrokenFilesGiveLibjpegErrors)
{
    const char* files[] = {
        "edge/jd_empty.jpg",
        "edge/jd_missing-sof.jpg",
        "edge/jd_missing-sos.jpg",
        "edge/ljt_testorig12.jpg",
        "edge/jd_null_height.jpg",
        "edge/jd_max_size.jpg",
        "edge/jd_invalid-prediction-shift.jpg",
    };
    // The particular code is left open, but the message must carry the same number. ADD_FAILURE
    // lets the loop go on to the remaining files, where FAIL would end the test.
    for (const char* f : files) {
        try {
            decodeFile(test::testdata(f));
            ADD_FAILURE() << f;
        } catch (const EJPEG& e) {
            EXPECT_EQ(std::string(e.what()), "JPEG-Fehler #" + std::to_string(e.code())) << f;
            EXPECT_GT(e.code(), 0) << f;
        }
    }
}

TEST(JpegDecode_Errors, GiantFrameIsRefusedBeforeDecoding)
{
    // 49157 x 27397 pixels would need 4 GB.
    try {
        // 49157 x 27397 x 3 bytes are 4,040,262,987. The refusal has its own exception type, so a
        // caller can tell it from a damaged file.
        decodeFile(test::testdata("edge/jd_6903d4538fd33c8fd0ded32cb30d618e.jpg"));
        FAIL();
    } catch (const EOutOfResources& e) {
        EXPECT_STREQ(e.what(), "Systemressourcen erschöpft.");
    }
}

TEST(JpegDecode_Reduction, ReducingWhileDecodingEqualsReducingTheFullPicture)
{
    // Targets are in the axes of the stored frame, before any rotation: the 1800 x 1200 file with
    // orientation 6 becomes 1024 x 682. They need not keep the proportions, and 227 x 148 takes
    // just one row off a picture of 227 x 149.
    const struct {
        const char* file;
        PictureSize size;
    } cases[] = {
        {"edge/ljt_testorig.jpg", {100, 65}},      {"edge/ljt_testimgp.jpg", {227, 148}},
        {"edge/ljt_testimggray.jpg", {50, 33}},    {"edge/jd_ycck.jpg", {333, 222}},
        {"edge/pil_truncated_jpeg.jpg", {37, 91}}, {"edge/eo_Portrait_6.jpg", {1024, 682}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto bytes = test::readBytes(test::testdata(c.file));
        const DecodedPhoto full = decodeJpeg(bytes.data(), bytes.size());
        const Picture expected = boxReduce(full.picture, c.size);
        // The callback is told the orientation and the full frame size, and answers with the size
        // to reduce to.
        const DecodedPhoto reduced = decodeJpeg(bytes.data(), bytes.size(), [&](int orientation, int w, int h) {
            EXPECT_EQ(orientation, full.orientation);
            EXPECT_EQ(w, full.picture.width());
            EXPECT_EQ(h, full.picture.height());
            return std::optional<PictureSize>(c.size);
        });
        EXPECT_TRUE(reduced.reduced);
        // The frame keeps the full size although the picture itself is smaller.
        EXPECT_EQ(reduced.frame, (PictureSize{full.picture.width(), full.picture.height()}));
        ASSERT_EQ(reduced.picture.width(), c.size.width);
        ASSERT_EQ(reduced.picture.height(), c.size.height);
        EXPECT_TRUE(test::sameBytes(samplesOf(reduced.picture), samplesOf(expected)));
    }
}

TEST(JpegDecode_Orientation, ReadsTheExifTag)
{
    // Exif defines the values 1 to 8. The file numbered 0 must fall back to 1, which means upright
    // as stored, and so must the two files below.
    for (int n = 0; n <= 8; ++n) {
        const std::string f = "edge/eo_Portrait_" + std::to_string(n) + ".jpg";
        EXPECT_EQ(decodeFile(test::testdata(f)).orientation, n == 0 ? 1 : n) << f;
    }
    EXPECT_EQ(decodeFile(test::testdata("edge/ljt_testorig.jpg")).orientation, 1);
    EXPECT_EQ(decodeFile(test::testdata("edge/pil_invalid-exif.jpg")).orientation, 1);
}

}  // namespace
}  // namespace fotoschlank
