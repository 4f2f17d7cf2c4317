/*
 * Tests which ICC profiles lead to a colour conversion, and what decoding a JPEG does with them.
 * Profiles are made with lcms2 in memory, read from test files, or damaged inside a JPEG's bytes.
 * One group of tests asks planColourConversion for its verdict alone; the others run decodeJpeg
 * and look at the pixels, the reported source colour and the warnings. Where no conversion is due
 * the pixels must equal djpeg's byte for byte; where one is due they need only be close to
 * jpgicc's.
 */
#include "engine/colour_conversion.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "engine/downscale.h"
#include "engine/formats/jpeg_decode.h"
#include "tests/support/colour_oracle.h"
#include "tests/support/same_bytes.h"
#include "tests/support/test_support.h"

#include <lcms2.h>

namespace fotoschlank {
namespace {

DecodedPhoto decodeBytes(const std::vector<std::uint8_t>& bytes)
{
    return decodeJpeg(bytes.data(), bytes.size());
}

// Rows are copied at their full stride, so bytes between the last pixel and the stride take part
// in the comparisons too.
std::vector<std::uint8_t> samplesOf(const Picture& p)
{
    std::vector<std::uint8_t> s;
    for (int y = 0; y < p.height(); ++y)
        s.insert(s.end(), p.row(y), p.row(y) + p.stride());
    return s;
}

// A profile made by lcms2 in memory.
std::vector<std::uint8_t> saved(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    // Without a buffer this call only reports the size needed; the second one fills the buffer.
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<std::uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    // The handle is used up here, so callers pass a freshly made profile straight in and must not
    // touch it afterwards.
    cmsCloseProfile(profile);
    return bytes;
}

// An RGB profile with the given primaries (sRGB's when none) and one curve.
std::vector<std::uint8_t> rgbProfile(cmsToneCurve* curve, const cmsCIExyYTRIPLE* primaries = nullptr)
{
    const cmsCIExyY d65 = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE srgb = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* curves[3] = {curve, curve, curve};
    auto bytes = saved(cmsCreateRGBProfile(&d65, primaries ? primaries : &srgb, curves));
    // Takes over the caller's curve and frees it once, although the array above holds it three
    // times. Each call therefore needs a curve of its own.
    cmsFreeToneCurve(curve);
    return bytes;
}

cmsToneCurve* srgbCurve()
{
    // lcms2's type 4 takes g, a, b, c, d: (aX + b)^g from d upwards, cX below. At the joint X =
    // 0.04045 both branches give about 0.00313.
    const cmsFloat64Number params[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    return cmsBuildParametricToneCurve(nullptr, 4, params);
}

// Has the same form as srgbCurve and differs only in its numbers, so a plan that looked at the
// primaries alone could not tell the two apart. The joint 0.081 maps to 0.081 / 4.5 = 0.018.
cmsToneCurve* rec709Curve()
{
    // The inverse of BT.709's camera curve: V = 1.099 L^0.45 - 0.099, linear below 0.081.
    const cmsFloat64Number params[5] = {1.0 / 0.45, 1.0 / 1.099, 0.099 / 1.099, 1.0 / 4.5, 0.081};
    return cmsBuildParametricToneCurve(nullptr, 4, params);
}

std::vector<std::uint8_t> greyProfile()
{
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
    auto bytes = saved(cmsCreateGrayProfile(cmsD50_xyY(), curve));
    cmsFreeToneCurve(curve);
    return bytes;
}

// Folds the separate fields of a ColourPlan into one value that the table of cases can name.
enum class Verdict { Srgb, Convert, Unusable };

Verdict verdictOf(const std::vector<std::uint8_t>& icc, DecodedSamples samples)
{
    const ColourPlan plan = planColourConversion(icc, samples, 16);
    // The outcomes exclude one another, so at most one of them may be set. The return tests srgb
    // first, then the conversion, and takes what is left as Unusable.
    EXPECT_LE(int(plan.srgb) + int(plan.unusable) + int(plan.conversion.has_value()), 1);
    return plan.srgb ? Verdict::Srgb : plan.conversion ? Verdict::Convert : Verdict::Unusable;
}

TEST(ColourPlan_Profiles, SrgbByColourantsAndResponseOthersConvertedBrokenOnesUnusable)
{
    const cmsCIExyYTRIPLE p3 = {{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
    std::vector<std::uint8_t> truncated = rgbProfile(cmsBuildGamma(nullptr, 2.2));
    // Only the end is cut off: the size stated in the header is still that of the whole profile.
    truncated.resize(truncated.size() / 2);
    std::vector<std::uint8_t> noTags = rgbProfile(srgbCurve());
    // The tag count follows the 128-byte header. The tags' data stays in place, but nothing lists
    // it any more.
    std::memset(noTags.data() + 128, 0, 4);  // tag count 0
    // Header signatures that no ICC version knows, beyond what lcms2's enums hold.
    const auto withSignature = [](std::size_t offset) {
        // Starts from a good sRGB profile each time, so the four overwritten bytes are the only
        // reason for a refusal. Offsets 12, 16 and 20 are the header's device class, colour space
        // and connection space.
        std::vector<std::uint8_t> icc = saved(cmsCreate_sRGBProfile());
        const std::uint8_t unknown[] = {0xA1, 0x59, 0x9E, 0x20};
        std::memcpy(icc.data() + offset, unknown, sizeof unknown);
        return icc;
    };

    // The Rec. 709 and P3 rows each change one property of sRGB, the curve or the primaries, and
    // either change must be enough for a conversion. The rows after them must be refused, be it
    // for a mismatch with the samples or for damage.
    const struct {
        const char* what;
        std::vector<std::uint8_t> icc;
        DecodedSamples samples;
        Verdict verdict;
    } cases[] = {
        {"lcms2's own sRGB", saved(cmsCreate_sRGBProfile()), DecodedSamples::Rgb, Verdict::Srgb},
        {"sRGB built from its primaries and curve", rgbProfile(srgbCurve()), DecodedSamples::Rgb, Verdict::Srgb},
        {"sRGB's primaries with Rec. 709's curve", rgbProfile(rec709Curve()), DecodedSamples::Rgb, Verdict::Convert},
        {"sRGB's primaries with gamma 2.2", rgbProfile(cmsBuildGamma(nullptr, 2.2)), DecodedSamples::Rgb,
         Verdict::Convert},
        {"Display P3: other primaries, sRGB's curve", rgbProfile(srgbCurve(), &p3), DecodedSamples::Rgb,
         Verdict::Convert},
        {"an RGB profile for CMYK samples", saved(cmsCreate_sRGBProfile()), DecodedSamples::AdobeCmyk,
         Verdict::Unusable},
        {"a grey profile for RGB samples", greyProfile(), DecodedSamples::Rgb, Verdict::Unusable},
        {"a Lab profile for RGB samples", saved(cmsCreateLab4Profile(nullptr)), DecodedSamples::Rgb, Verdict::Unusable},
        {"half a profile", truncated, DecodedSamples::Rgb, Verdict::Unusable},
        {"a profile without tags", noTags, DecodedSamples::Rgb, Verdict::Unusable},
        {"no profile at all", std::vector<std::uint8_t>(600, 0x55), DecodedSamples::Rgb, Verdict::Unusable},
        {"an unknown device class", withSignature(12), DecodedSamples::Rgb, Verdict::Unusable},
        {"an unknown colour space", withSignature(16), DecodedSamples::Rgb, Verdict::Unusable},
        {"an unknown connection space", withSignature(20), DecodedSamples::Rgb, Verdict::Unusable},
    };
    for (const auto& c : cases)
        EXPECT_EQ(verdictOf(c.icc, c.samples), c.verdict) << c.what;
}

TEST(ColourPlan_Profiles, ChoosesPerceptualOnlyWhereTheProfileHasATable)
{
    // A profile of primaries and curves holds no rendering table, so a perceptual intent would
    // have nothing to choose there.
    const auto matrix = planColourConversion(rgbProfile(cmsBuildGamma(nullptr, 1.8)), DecodedSamples::Rgb, 8);
    ASSERT_TRUE(matrix.conversion);
    EXPECT_FALSE(matrix.conversion->perceptual());
    const auto press =
        planColourConversion(test::readBytes(test::testdata("colour/cmyk-press.icc")), DecodedSamples::AdobeCmyk, 8);
    ASSERT_TRUE(press.conversion);
    EXPECT_TRUE(press.conversion->perceptual());
}

// The profiles of real files: sRGB by HP (v2), Google's v4 compact one and
// colord's, each unconverted: the pixels are exactly djpeg's, as before
// profiles were read at all.
TEST(ColourDecode_Srgb, EveryMakersSrgbProfileLeavesThePixelsAsDjpegDecodesThem)
{
    for (const char* f : {"edge/pil_pil_sample_rgb.jpg", "edge/pil_ultrahdr.jpg", "colour/srgb-colord.jpg",
                          "edge/pil_jpeg_ff00_header.jpg"}) {
        SCOPED_TRACE(f);
        const DecodedPhoto d = decodeBytes(test::readBytes(test::testdata(f)));
        EXPECT_EQ(d.colour, SourceColour::Srgb);
        EXPECT_TRUE(test::sameBytes(samplesOf(d.picture), samplesOf(test::djpegPicture(test::testdata(f)))));
    }
}

struct WideGamut {
    const char* file;
    // Arguments for jpgicc: -t0 is perceptual, -t1 relative colorimetric, -b black point
    // compensation. They have to match the intent the decoder picks, or the two pictures differ by
    // design.
    std::vector<std::string> jpgiccIntent;
};

const WideGamut kWideGamut[] = {
    {"colour/prophoto.jpg", {"-t1", "-b"}},
    {"colour/adobe-rgb.jpg", {"-t1", "-b"}},
    {"colour/display-p3.jpg", {"-t1", "-b"}},
    {"colour/cmyk-press.jpg", {"-t0"}},  // a table-based profile: perceptual
    {"edge/jd_ycck.jpg", {"-t0"}},       // Adobe YCCK with U.S. Web Coated (SWOP)
};

TEST(ColourDecode_Conversion, WideGamutAndCmykPhotosComeOutAsJpgiccRendersThem)
{
    for (const WideGamut& w : kWideGamut) {
        SCOPED_TRACE(w.file);
        const std::string path = test::testdata(w.file);
        const DecodedPhoto d = decodeBytes(test::readBytes(path));
        EXPECT_EQ(d.colour, SourceColour::ConvertedToSrgb);
        EXPECT_EQ(d.warnings, 0);
        const Picture oracle = test::jpgiccRendering(path, w.jpgiccIntent);
        // With a peak of 255, 40 dB is a root mean square error of 255 / 10^(40/20) = 2.55 levels.
        const double converted = test::psnr(d.picture, oracle);
        // lcms2's 8-bit transforms and the two decoders' rounding differ by a
        // level here and there; an unconverted or wrongly converted picture
        // is off by far more.
        EXPECT_GT(converted, 40) << "PSNR against jpgicc";
        // PSNR weighs sample values only; the mean delta E also bounds the difference as seen,
        // where 1 is roughly the least that is noticeable.
        EXPECT_LT(test::deltaE(d.picture, oracle).mean, 1.0);
    }
}

TEST(ColourDecode_Conversion, RgbProfilesConvertBeforeTheRowsAreReduced)
{
    const auto bytes = test::readBytes(test::testdata("colour/prophoto.jpg"));
    const DecodedPhoto full = decodeBytes(bytes);
    const PictureSize size{150, 100};
    const DecodedPhoto reduced =
        decodeJpeg(bytes.data(), bytes.size(), [&](int, int, int) { return std::optional<PictureSize>(size); });
    EXPECT_EQ(reduced.colour, SourceColour::ConvertedToSrgb);
    // Reducing the converted full picture must give the same bytes as reducing while decoding.
    // Averaging first and converting afterwards would give other values, as the profile's curve is
    // not linear.
    EXPECT_TRUE(test::sameBytes(samplesOf(reduced.picture), samplesOf(boxReduce(full.picture, size))));
}

// A copy of prophoto.jpg whose profile `spoil` damages in place.
std::vector<std::uint8_t> withSpoiledProfile(const std::function<void(std::uint8_t* profile)>& spoil)
{
    auto bytes = test::readBytes(test::testdata("colour/prophoto.jpg"));
    const std::uint8_t tag[] = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(tag), std::end(tag));
    EXPECT_NE(at, bytes.end());
    // The tag takes 12 bytes and the number and count 2, so `spoil` gets the profile's byte 0 and
    // can use ICC offsets as they are. It can only overwrite, which keeps the segment's length
    // right.
    spoil(&*at + sizeof tag + 2);  // after the chunk's number and count
    return bytes;
}

// The same file with its ICC segments made APP15 segments that nobody reads.
std::vector<std::uint8_t> withoutProfile(std::vector<std::uint8_t> bytes)
{
    const std::uint8_t tag[] = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};
    // Stepping on by one after each match finds the tags of further chunks, as a profile may be
    // split over several segments.
    for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), std::begin(tag), std::end(tag))) != bytes.end();
         ++at) {
        // Before the tag stand the marker (FF E2, APP2) and a two-byte length, hence -4 and -3.
        // Changing only the marker's second byte keeps every length and offset in the file.
        if (at - bytes.begin() >= 4 && at[-4] == 0xFF && at[-3] == 0xE2)
            at[-3] = 0xEF;
    }
    return bytes;
}

TEST(ColourDecode_Unusable, DamagedProfilesLeaveThePixelsAsIfThereWereNoneAndWarnOnce)
{
    test::TempFolder dir;
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"a chunk of the profile missing", test::readBytes(test::testdata("edge/jd_icc_missing_chunk.jpeg"))},
        {"colourants of noise", test::readBytes(test::testdata("edge/jd_partial_progressive.jpg"))},
        {"every tag pointing past the profile", withSpoiledProfile([](std::uint8_t* p) {
             // The count is big-endian, and 12-byte entries of signature, offset and size start at
             // 132. Only the offset is overwritten, for the second entry at 132 + 12 + 4 = 148, so
             // the tags are still listed.
             const int tags = p[128] << 24 | p[129] << 16 | p[130] << 8 | p[131];
             for (int i = 0; i < tags; ++i)
                 std::memset(p + 132 + 12 * i + 4, 0x7F, 4);
         })},
        {"a profile signature overwritten",
         withSpoiledProfile([](std::uint8_t* p) { std::memcpy(p + 36, "xxxx", 4); })},
        {"an RGB profile declared CMYK", withSpoiledProfile([](std::uint8_t* p) { std::memcpy(p + 16, "CMYK", 4); })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("damaged.jpg");
        // djpeg reads a file, while decodeJpeg gets the same bytes from memory.
        test::writeBytes(path, c.bytes);
        const DecodedPhoto d = decodeBytes(c.bytes);
        EXPECT_EQ(d.colour, SourceColour::ProfileUnusable);
        const auto plain = withoutProfile(c.bytes);
        // A file may earn warnings for other damage, so the count is compared with that of the
        // same file with its profile hidden.
        EXPECT_EQ(d.warnings, decodeBytes(plain).warnings + 1);
        EXPECT_TRUE(test::sameBytes(samplesOf(d.picture), samplesOf(test::djpegPicture(path))));
    }
}

TEST(ColourDecode_Grey, GreyscalePicturesIgnoreTheirProfile)
{
    const DecodedPhoto d = decodeBytes(test::readBytes(test::testdata("edge/pil_icc-after-SOF.jpg")));
    EXPECT_EQ(d.picture.format(), PixelFormat::Gray8);
    // Unmanaged rather than ProfileUnusable: the profile is passed over without counting as
    // damaged, hence no warning either.
    EXPECT_EQ(d.colour, SourceColour::Unmanaged);
    EXPECT_EQ(d.warnings, 0);
}

}  // namespace
}  // namespace fotoschlank
