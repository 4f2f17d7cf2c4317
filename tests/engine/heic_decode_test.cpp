/*
 * Checks the decoding of HEIC pictures from the container to upright sRGB pixels, along with what
 * has to happen before any pixel is decoded. heifDecodeShape reads the real coded sizes from the
 * boxes, heicDecodeCost turns them into bytes, and the decoder reserves that sum from a
 * DecodeBudget or refuses the picture. The remaining tests cover damaged files, the Exif block's
 * offset and the colour profiles made from nclx descriptions. Most of them compare fixture files
 * with known figures, and each test of a refusal also names the kind of error expected.
 */
#include "engine/formats/heic_decode.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/colour_conversion.h"
#include "engine/formats/heif_layout.h"
#include "engine/formats/nclx_profile.h"
#include "engine/orientation.h"
#include "runtime/errors.h"
#include "tests/support/test_support.h"

namespace fotoschlank {
namespace {

using test::messageOf;
using test::readBytes;
using test::testdata;

// A test that watches reservations hands in a budget of its own; the others share the common one.
DecodedPhoto decodeFixture(const std::string& name, DecodeBudget& budget = DecodeBudget::shared())
{
    const std::vector<std::uint8_t> bytes = readBytes(testdata("heic/" + name));
    return decodeHeic(bytes.data(), bytes.size(), budget);
}

// Copies the rows but no palette, which is enough for the Rgb24 pictures that decodeHeic delivers.
// The tests need a copy because the decoded picture is turned more than once.
Picture copyOf(const Picture& p)
{
    Picture copy = Picture::allocate(p.width(), p.height(), p.format());
    for (int y = 0; y < p.height(); ++y)
        std::copy(p.row(y), p.row(y) + p.stride(), copy.row(y));
    return copy;
}

TEST(HeicDecode, ThePrimaryPictureComesOutWholeUprightAndInEightBits)
{
    // The large grid has 8 x 6 tiles of 512 x 512, thus 4096 x 3072, of which 4032 x 3024 remain.
    const struct {
        const char* file;
        int width;
        int height;
        SourceColour colour;
        bool exif;
    } cases[] = {
        {"grid-12mp.heic", 4032, 3024, SourceColour::Unmanaged, false},  // 8 x 6 tiles, cropped
        {"small.heic", 320, 240, SourceColour::Unmanaged, false},
        {"turned.heic", 240, 320, SourceColour::Unmanaged, false},
        {"ten-bit.heic", 320, 240, SourceColour::Unmanaged, false},
        {"exif-gps.heic", 320, 240, SourceColour::Unmanaged, true},
        {"display-p3.heic", 375, 250, SourceColour::ConvertedToSrgb, false},  // ICC profile
        {"nclx-p3.heic", 320, 240, SourceColour::ConvertedToSrgb, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const DecodedPhoto d = decodeFixture(c.file);
        EXPECT_EQ(d.picture.width(), c.width);
        EXPECT_EQ(d.picture.height(), c.height);
        EXPECT_EQ(d.picture.format(), PixelFormat::Rgb24);
        // The container's own transformations are already in the pixels, so nothing may be left
        // for a caller to turn.
        EXPECT_EQ(d.orientation, 1);
        EXPECT_FALSE(d.reduced);
        EXPECT_EQ(d.colour, c.colour);
        EXPECT_EQ(d.metadata.coloursConverted, c.colour == SourceColour::ConvertedToSrgb);
        EXPECT_EQ(d.warnings, 0);
        EXPECT_EQ(!d.metadata.exif.empty(), c.exif);
    }
}

TEST(HeicDecode, TheTransformationsTurnAndMirrorThePixels)
{
    // turned.heic is small.heic's coded picture with irot 270 (anticlockwise)
    // and imir 1, which libheif 1.15 takes for a left-right flip: together
    // Exif's transpose, 5.
    const DecodedPhoto plain = decodeFixture("small.heic");
    const DecodedPhoto turned = decodeFixture("turned.heic");
    const Picture expected = orient(copyOf(plain.picture), 5);
    // Orientation 5 swaps the sides to 240 x 320. Pictures of different widths could not be
    // compared pixel by pixel.
    ASSERT_EQ(turned.picture.width(), expected.width());
    EXPECT_LT(test::meanDifference(turned.picture, expected), 0.5);

    // The counter-check: orientation 6 gives the same size without the mirroring, so only the
    // pixels can tell the two apart.
    EXPECT_GT(test::meanDifference(turned.picture, orient(copyOf(plain.picture), 6)), 5.0);
}

TEST(HeicDecode, TheExifOrientationIsNotAppliedAndTheTiffIsHandedOn)
{
    // exif-gps.heic's Exif says "turn a quarter" (6), its pixels are upright.
    const DecodedPhoto d = decodeFixture("exif-gps.heic");
    EXPECT_EQ(d.orientation, 1);
    // Eight bytes are a whole TIFF header; with fewer, the two bytes of the byte order below might
    // not exist.
    ASSERT_GE(d.metadata.exif.size(), 8u);
    const std::string order(d.metadata.exif.begin(), d.metadata.exif.begin() + 2);
    EXPECT_TRUE(order == "II" || order == "MM") << order;
}

// The figure that the decoder itself has to reserve, computed from the file without decoding it. A
// file without a readable shape is reported and counts as 0.
std::int64_t costOf(const std::string& name)
{
    const auto shape = heifDecodeShape(readBytes(testdata("heic/" + name)));
    EXPECT_TRUE(shape) << name;
    return shape ? heicDecodeCost(*shape) : 0;
}

TEST(HeicDecode, TheCodedSizeIsReservedFromTheBudgetBeforeDecoding)
{
    // 320 x 240 coded as declared: about 1.2 MB.
    const std::int64_t cost = costOf("small.heic");
    // One byte too few refuses and the exact cost suffices, which ties the reservation to
    // heicDecodeCost. Afterwards the budget is back at 0 in both cases, so an error gives its
    // reservation back as well.
    DecodeBudget small(cost - 1);
    EXPECT_EQ(messageOf<EOutOfResources>([&] { decodeFixture("small.heic", small); }), "Systemressourcen erschöpft.");
    EXPECT_EQ(small.reserved(), 0);
    DecodeBudget enough(cost);
    EXPECT_EQ(decodeFixture("small.heic", enough).picture.width(), 320);
    EXPECT_EQ(enough.reserved(), 0);

    // A picture of 10000 x 10000 pixels that declares 100 x 100: a budget
    // far above the declared size refuses it before decoding (decoded, it
    // took 770 MB).
    DecodeBudget budget(64 << 20);
    EXPECT_EQ(messageOf<EOutOfResources>([&] { decodeFixture("declared-small.heic", budget); }),
              "Systemressourcen erschöpft.");
    // Strictly greater, since the cost covers more than the decoder's own share. The first factor
    // is 64 bits wide so that the product cannot overflow an int.
    EXPECT_GT(costOf("declared-small.heic"), std::int64_t{10000} * 10000 * kHevcDecoderBytesPerPixel);
}

TEST(HeicDecode, AGridWhoseTilesAreCodedLargerThanDeclaredIsRefusedBeforeDecoding)
{
    // Two such pictures as the tiles of a 200 x 100 grid: decoded, each
    // spilled over the other from its own thread, and the output changed
    // from run to run. Refused before anything is decoded or reserved, with
    // the whole budget at hand.
    DecodeBudget budget(kDefaultDecodeBudget);
    // The error is EHEIC and not EOutOfResources: the contradiction between the sizes decides, not
    // a shortage of memory.
    EXPECT_EQ(messageOf<EHEIC>([&] { decodeFixture("tiles-declared-small.heic", budget); }),
              "HEIC-Fehler #2.0: Die Bildgröße stimmt nicht mit der angegebenen überein");
    EXPECT_EQ(budget.reserved(), 0);
}

TEST(HeifLayout, WhatIsDecodedIsReadFromTheParameterSetsNotFromTheDeclaredSize)
{
    // The canvas is the finished picture, the coded size that of the largest single image in it.
    // For 8064 x 6048 with tiles of 512, 15.75 and 11.8 round up to 16 x 12 = 192 images. Ten-bit
    // samples take two bytes each.
    const struct {
        const char* file;
        std::int64_t canvas, coded;
        int images, bytesPerSample;
        bool tileNotAsDeclared;
    } cases[] = {
        {"small.heic", 320 * 240, 320 * 240, 1, 1, false},
        {"ten-bit.heic", 320 * 240, 320 * 240, 1, 2, false},
        {"grid-12mp.heic", 4032 * 3024, 512 * 520, 48, 1, false},  // tiles coded 8 rows taller, cropped to 512
        {"grid-48mp.heic", 8064 * 6048, 512 * 512, 192, 1, false},
        {"declared-small.heic", 10000 * 10000, 10000 * 10000, 1, 1, false},  // no grid: its decode judges it
        {"tiles-declared-small.heic", 200 * 100, 10000 * 10000, 2, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto shape = heifDecodeShape(readBytes(testdata(std::string("heic/") + c.file)));
        ASSERT_TRUE(shape);
        EXPECT_EQ(shape->canvasPixels, c.canvas);
        EXPECT_EQ(shape->largestCodedPixels, c.coded);
        EXPECT_EQ(shape->codedImages, c.images);
        EXPECT_EQ(shape->codedPictures, 1);
        EXPECT_EQ(shape->bytesPerSample, c.bytesPerSample);
        EXPECT_EQ(shape->tileNotAsDeclared, c.tileNotAsDeclared);
    }
    // Boxes that cannot be read give nothing, and nothing is read outside.
    const auto small = readBytes(testdata("heic/small.heic"));
    // The cuts range from no bytes at all to a file that lacks only its last 100.
    for (std::size_t cut : {std::size_t{0}, std::size_t{40}, small.size() / 3, small.size() - 100})
        EXPECT_FALSE(heifDecodeShape(std::span(small).first(cut))) << cut;
}

TEST(HeifLayout, DamagedBoxesAreReadWithinTheFile)
{
    // Every byte of the boxes of a single picture and of a grid overwritten
    // in turn (sizes, counts, offsets, parameter sets): read under the
    // sanitizers, never outside the bytes; what is read still names a
    // coded image.
    for (const char* file : {"small.heic", "tiles-declared-small.heic"}) {
        SCOPED_TRACE(file);
        const auto original = readBytes(testdata(std::string("heic/") + file));
        // Covers the boxes at the front of the file; the minimum keeps the index inside a shorter
        // one.
        const std::size_t boxes = std::min<std::size_t>(original.size(), 1200);
        int read = 0;
        for (std::size_t at = 0; at < boxes; ++at) {
            // 0x00 and 0xFF push sizes and counts to their extremes, while flipping the lowest bit
            // gives a value off by one, such as 0x41 for 0x40.
            for (std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0xFF}, std::uint8_t(original[at] ^ 0x01)}) {
                auto bytes = original;
                bytes[at] = value;
                if (const auto shape = heifDecodeShape(bytes)) {
                    EXPECT_GE(shape->codedImages, 1) << at;
                    ++read;
                }
            }
        }
        // If every changed file were refused, the check inside the loop would never have run.
        EXPECT_GT(read, 0);
    }
}

TEST(HeicDecode, DamagedFilesAndOtherDataFailWithAGermanMessage)
{
    std::vector<std::uint8_t> text(400, 'x');
    const std::vector<std::uint8_t> small = readBytes(testdata("heic/small.heic"));
    // Each case has to end in the same kind of error, whether the data is a damaged HEIC file,
    // another format or nothing at all.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"truncated", readBytes(testdata("heic/truncated.heic"))},
        {"parameter sets overwritten", readBytes(testdata("heic/corrupt.heic"))},
        {"a JPEG", readBytes(testdata("colour/display-p3.jpg"))},
        {"text", text},
        {"empty", {}},
        {"the header alone", {small.begin(), small.begin() + 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message = messageOf<EHEIC>([&] { decodeHeic(c.bytes.data(), c.bytes.size()); });
        // Searching backwards from position 0 can match only there, so this asks whether the
        // message starts with the prefix.
        EXPECT_EQ(message.rfind("HEIC-Fehler #", 0), 0u) << message;
        EXPECT_NE(message.find(": Die "), std::string::npos) << message;
    }
}

TEST(HeicDecode, TheTiffOfAnExifBlockIsFoundBehindItsOffset)
{
    using Bytes = std::vector<std::uint8_t>;
    const Bytes tiff = {'M', 'M', 0, 42, 0, 0, 0, 8};
    // The first four bytes are a big-endian offset, counted from behind themselves. Offset 6 skips
    // the Exif prefix, but with offset 0 the prefix has to be recognised and skipped as well. The
    // bytes 0, 0, 1, 0 mean 256, far outside a block of 8, and an offset that leaves no bytes
    // gives nothing.
    const struct {
        const char* what;
        Bytes block;
        Bytes expected;
    } cases[] = {
        {"offset 0", {0, 0, 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8}, tiff},
        {"offset 6 past Exif\\0\\0", {0, 0, 0, 6, 'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8}, tiff},
        {"offset 0 before Exif\\0\\0", {0, 0, 0, 0, 'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8}, tiff},
        {"offset beyond the block", {0, 0, 1, 0, 'M', 'M', 0, 42}, {}},
        {"offset to the very end", {0, 0, 0, 2, 'M', 'M'}, {}},
        {"shorter than the offset", {0, 0, 0}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tiffOfHeifExif(c.block), c.expected) << c.what;
}

TEST(NclxProfile, SrgbStaysOtherPrimariesAreConvertedAndUnknownResponsesAreUnusable)
{
    // The codes for primaries and transfer, then the x and y of red, green, blue and the white
    // point, here D65 throughout.
    const NclxDescription p3{12, 13, 0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.3127, 0.3290};
    const NclxDescription bt2020{9, 14, 0.708, 0.292, 0.170, 0.797, 0.131, 0.046, 0.3127, 0.3290};
    const NclxDescription srgb{1, 13, 0.640, 0.330, 0.300, 0.600, 0.150, 0.060, 0.3127, 0.3290};
    // Code 2 means unspecified in both places, and such a picture is taken for sRGB instead of
    // being refused.
    const NclxDescription unspecified{2, 2};
    // PQ and HLG each differ from a usable description in the transfer code alone, so that code
    // must be what rules them out.
    NclxDescription pq = p3;
    pq.transfer = 16;
    NclxDescription hlg = srgb;
    hlg.transfer = 18;
    // Without chromaticities there is nothing to build a profile from, although its transfer code
    // is that of sRGB.
    NclxDescription noPrimaries{22, 13};
    const struct {
        const char* what;
        NclxDescription nclx;
        bool usable;
        bool srgb;
    } cases[] = {
        {"sRGB", srgb, true, true},
        {"unspecified", unspecified, true, true},
        {"Display P3", p3, true, false},
        {"BT.2020", bt2020, true, false},
        {"PQ", pq, false, false},
        {"HLG", hlg, false, false},
        {"primaries without chromaticities", noPrimaries, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const NclxProfile profile = profileOfNclx(c.nclx);
        ASSERT_EQ(profile.colours == NclxColours::Profile, c.usable);
        if (!c.usable)
            continue;
        // Sends the generated profile through the planning of a colour conversion, which shows
        // that it can be parsed and that sRGB is recognised in it.
        const ColourPlan plan = planColourConversion(profile.icc, DecodedSamples::Rgb, 8);
        EXPECT_FALSE(plan.unusable);
        EXPECT_EQ(plan.srgb, c.srgb);
        // sRGB must need no conversion at all, so its pixels stay untouched; every other usable
        // profile must lead to one.
        EXPECT_EQ(plan.conversion.has_value(), !c.srgb);
    }
}

}  // namespace
}  // namespace fotoschlank
