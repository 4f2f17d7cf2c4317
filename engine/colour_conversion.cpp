#include "engine/colour_conversion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include <lcms2.h>

namespace fotoschlank {

namespace {

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

struct TransformDeleter {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using Transform = std::unique_ptr<void, TransformDeleter>;

cmsUInt32Number formatOf(DecodedSamples samples)
{
    switch (samples) {
    case DecodedSamples::Rgb:
        return TYPE_RGB_8;
    case DecodedSamples::Cmyk:
        return TYPE_CMYK_8;
    case DecodedSamples::AdobeCmyk:
        return TYPE_CMYK_8_REV;
    }
    return TYPE_RGB_8;
}

// Colourants closer than this to sRGB's (in XYZ, D50) count as sRGB's:
// profiles of different makers differ by about 0.0002, the nearest other
// colour space (Apple RGB) by 0.045.
constexpr double kColourantTolerance = 0.002;
// A response within this many 8-bit levels of sRGB's counts as sRGB's: the
// sampled curves of well-known sRGB profiles stay within 0.04, a gamma of
// 2.2 is 8 levels off, Rec. 709's curve 16.
constexpr double kResponseTolerance = 0.5;

double srgbEncoded(double linear)
{
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

bool sameColourants(void* profile, void* srgb)
{
    for (const cmsTagSignature tag : {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag}) {
        const auto* ours = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, tag));
        const auto* reference = static_cast<const cmsCIEXYZ*>(cmsReadTag(srgb, tag));
        if (!ours || !reference)
            return false;
        if (std::abs(ours->X - reference->X) > kColourantTolerance ||
            std::abs(ours->Y - reference->Y) > kColourantTolerance ||
            std::abs(ours->Z - reference->Z) > kColourantTolerance)
            return false;
    }
    return true;
}

bool sameResponse(void* profile)
{
    for (const cmsTagSignature tag : {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag}) {
        const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile, tag));
        if (!curve)
            return false;
        for (int level = 0; level <= 255; ++level) {
            const double x = level / 255.0;
            const double y = cmsEvalToneCurveFloat(curve, static_cast<cmsFloat32Number>(x));
            if (!std::isfinite(y) || std::abs(srgbEncoded(y) - x) * 255.0 > kResponseTolerance)
                return false;
        }
    }
    return true;
}

// A profile made of tables rather than colourants and curves: sRGB when its
// colorimetric conversion to sRGB leaves a grid of colours where they are.
bool convertsLikeSrgb(void* profile, void* srgb)
{
    const Transform toSrgb(cmsCreateTransform(profile, TYPE_RGB_16, srgb, TYPE_RGB_16, INTENT_RELATIVE_COLORIMETRIC,
                                              cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE));
    if (!toSrgb)
        return false;
    constexpr int kSteps = 5;
    std::array<cmsUInt16Number, kSteps * kSteps * kSteps * 3> grid{};
    std::size_t i = 0;
    for (int r = 0; r < kSteps; ++r)
        for (int g = 0; g < kSteps; ++g)
            for (int b = 0; b < kSteps; ++b)
                for (const int v : {r, g, b})
                    grid[i++] = static_cast<cmsUInt16Number>(v * 65535 / (kSteps - 1));
    std::array<cmsUInt16Number, grid.size()> converted{};
    cmsDoTransform(toSrgb.get(), grid.data(), converted.data(), kSteps * kSteps * kSteps);
    for (std::size_t k = 0; k < grid.size(); ++k) {
        if (std::abs(int(grid[k]) - int(converted[k])) / 257.0 > kResponseTolerance * 2)
            return false;
    }
    return true;
}

bool isSrgb(void* profile, void* srgb)
{
    if (cmsIsMatrixShaper(profile))
        return sameColourants(profile, srgb) && sameResponse(profile);
    return convertsLikeSrgb(profile, srgb);
}

// A profile that lcms2 reads but whose device white is no white (colourants
// that do not add up, tables of noise) would paint the photo over.
bool plausibleWhiteAndBlack(void* profile, DecodedSamples samples)
{
    const Profile lab(cmsCreateLab4Profile(nullptr));
    if (!lab)
        return false;
    // Integer formats on both sides: lcms2 has no float reader for 8-bit CMYK.
    const Transform toLab(cmsCreateTransform(profile, formatOf(samples), lab.get(), TYPE_Lab_16,
                                             INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE));
    if (!toLab)
        return false;
    const bool rgb = samples == DecodedSamples::Rgb;
    // Device white and black in the decoded samples: no ink is 0 for plain
    // CMYK and 255 for Adobe's inverted CMYK.
    const std::uint8_t noInk = samples == DecodedSamples::AdobeCmyk ? 255 : 0;
    const std::array<std::uint8_t, 8> pixels = rgb ? std::array<std::uint8_t, 8>{255, 255, 255, 0, 0, 0}
                                                   : std::array<std::uint8_t, 8>{noInk,
                                                                                 noInk,
                                                                                 noInk,
                                                                                 noInk,
                                                                                 std::uint8_t(255 - noInk),
                                                                                 std::uint8_t(255 - noInk),
                                                                                 std::uint8_t(255 - noInk),
                                                                                 std::uint8_t(255 - noInk)};
    std::array<cmsUInt16Number, 6> encoded{};
    cmsDoTransform(toLab.get(), pixels.data(), encoded.data(), 2);
    cmsCIELab white{}, black{};
    cmsLabEncoded2Float(&white, &encoded[0]);
    cmsLabEncoded2Float(&black, &encoded[3]);
    return white.L >= 50 && std::abs(white.a) <= 20 && std::abs(white.b) <= 20 && black.L < white.L - 20;
}

// A signature of the profile's header (big-endian, at `offset`), as a number:
// lcms2 hands these out as enums, whose type cannot hold every value a file
// may carry.
std::uint32_t headerSignature(std::span<const std::uint8_t> icc, std::size_t offset)
{
    if (icc.size() < offset + 4)
        return 0;
    return std::uint32_t(icc[offset]) << 24 | std::uint32_t(icc[offset + 1]) << 16 |
           std::uint32_t(icc[offset + 2]) << 8 | std::uint32_t(icc[offset + 3]);
}

// For a profile that lcms2 could open from `icc`.
bool profileFitsSamples(std::span<const std::uint8_t> icc, DecodedSamples samples)
{
    constexpr std::size_t kDeviceClass = 12;
    constexpr std::size_t kColourSpace = 16;
    constexpr std::size_t kConnectionSpace = 20;
    const std::uint32_t deviceClass = headerSignature(icc, kDeviceClass);
    if (deviceClass != cmsSigInputClass && deviceClass != cmsSigDisplayClass && deviceClass != cmsSigOutputClass &&
        deviceClass != cmsSigColorSpaceClass)
        return false;
    const std::uint32_t pcs = headerSignature(icc, kConnectionSpace);
    if (pcs != cmsSigXYZData && pcs != cmsSigLabData)
        return false;
    const std::uint32_t space = headerSignature(icc, kColourSpace);
    return samples == DecodedSamples::Rgb ? space == cmsSigRgbData : space == cmsSigCmykData;
}

}  // namespace

ColourConversion::ColourConversion(void* transform, bool perceptual, bool samplesInPlace, int width)
    : transform_(transform), perceptual_(perceptual), inPlace_(samplesInPlace)
{
    if (inPlace_)
        scratch_.resize(std::size_t(width) * 3);
}

ColourConversion::~ColourConversion()
{
    if (transform_)
        cmsDeleteTransform(transform_);
}

ColourConversion::ColourConversion(ColourConversion&& other) noexcept
    : transform_(std::exchange(other.transform_, nullptr)),
      perceptual_(other.perceptual_),
      inPlace_(other.inPlace_),
      scratch_(std::move(other.scratch_))
{}

ColourConversion& ColourConversion::operator=(ColourConversion&& other) noexcept
{
    if (this != &other) {
        if (transform_)
            cmsDeleteTransform(transform_);
        transform_ = std::exchange(other.transform_, nullptr);
        perceptual_ = other.perceptual_;
        inPlace_ = other.inPlace_;
        scratch_ = std::move(other.scratch_);
    }
    return *this;
}

void ColourConversion::convertRow(const std::uint8_t* in, std::uint8_t* out, int width)
{
    if (inPlace_ && in == out) {
        const std::size_t bytes = std::min(scratch_.size(), std::size_t(width) * 3);
        std::memcpy(scratch_.data(), in, bytes);
        in = scratch_.data();
    }
    cmsDoTransform(transform_, in, out, static_cast<cmsUInt32Number>(width));
}

ColourPlan planColourConversion(std::span<const std::uint8_t> icc, DecodedSamples samples, int width)
{
    ColourPlan plan;
    const Profile profile(cmsOpenProfileFromMem(icc.data(), static_cast<cmsUInt32Number>(icc.size())));
    if (!profile || !profileFitsSamples(icc, samples)) {
        plan.unusable = true;
        return plan;
    }
    const Profile srgb(cmsCreate_sRGBProfile());
    if (!srgb) {
        plan.unusable = true;
        return plan;
    }
    if (samples == DecodedSamples::Rgb && isSrgb(profile.get(), srgb.get())) {
        plan.srgb = true;
        return plan;
    }
    if (!plausibleWhiteAndBlack(profile.get(), samples)) {
        plan.unusable = true;
        return plan;
    }
    const bool perceptual = cmsIsCLUT(profile.get(), INTENT_PERCEPTUAL, LCMS_USED_AS_INPUT);
    Transform transform(cmsCreateTransform(profile.get(), formatOf(samples), srgb.get(), TYPE_RGB_8,
                                           perceptual ? INTENT_PERCEPTUAL : INTENT_RELATIVE_COLORIMETRIC,
                                           perceptual ? 0 : cmsFLAGS_BLACKPOINTCOMPENSATION));
    if (!transform) {
        plan.unusable = true;
        return plan;
    }
    plan.conversion.emplace(ColourConversion(transform.release(), perceptual, samples == DecodedSamples::Rgb, width));
    return plan;
}

}  // namespace fotoschlank
