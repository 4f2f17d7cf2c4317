/*
 * Builds an ICC profile with Little CMS from an nclx description and returns its bytes. The
 * transfer code chooses one tone curve for all three channels, and the chromaticities give the
 * white point and primaries. A step that reports failure returns the default result, Unusable
 * without bytes; Profile is set only after the bytes are written.
 */
#include "engine/formats/nclx_profile.h"

#include <memory>

#include <lcms2.h>

namespace fotoschlank {

namespace {

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};

struct CurveDeleter {
    void operator()(cmsToneCurve* curve) const { cmsFreeToneCurve(curve); }
};

// H.273 transfer characteristics.
enum Transfer {
    kBt709 = 1,
    kUnspecified = 2,
    kGamma22 = 4,
    kGamma28 = 5,
    kBt601 = 6,
    kLinear = 8,
    kSrgb = 13,
    kBt2020TenBit = 14,
    kBt2020TwelveBit = 15,
};

std::unique_ptr<cmsToneCurve, CurveDeleter> curveFor(int transfer)
{
    switch (transfer) {
    case kBt709:
    case kUnspecified:
    case kBt601:
    case kSrgb:
    case kBt2020TenBit:
    case kBt2020TwelveBit: {
        // Parameters g, a, b, c, d of lcms's type 4 curve: (a*x + b)^g from d upwards, c*x below.
        // An input of 0.5 gives about 0.214, and 0.02 takes the linear part to about 0.0015.
        const cmsFloat64Number srgb[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
        return std::unique_ptr<cmsToneCurve, CurveDeleter>(cmsBuildParametricToneCurve(nullptr, 4, srgb));
    }
    case kGamma22:
        return std::unique_ptr<cmsToneCurve, CurveDeleter>(cmsBuildGamma(nullptr, 2.2));
    case kGamma28:
        return std::unique_ptr<cmsToneCurve, CurveDeleter>(cmsBuildGamma(nullptr, 2.8));
    case kLinear:
        return std::unique_ptr<cmsToneCurve, CurveDeleter>(cmsBuildGamma(nullptr, 1.0));
    default:
        return nullptr;
    }
}

// The bounds are exclusive, so the zeros that NclxDescription starts with are refused, and so is
// NaN, which fails each comparison.
bool chromaticity(double x, double y)
{
    return x > 0 && x < 1 && y > 0 && y < 1;
}

}  // namespace

NclxProfile profileOfNclx(const NclxDescription& nclx)
{
    // A copy, because primaries code 2 replaces all the chromaticities before they are checked;
    // the transfer code is kept as given.
    NclxDescription known = nclx;
    // Unspecified primaries are taken for sRGB's, as viewers take them.
    if (known.primaries == 2)
        known = {1, nclx.transfer, 0.640, 0.330, 0.300, 0.600, 0.150, 0.060, 0.3127, 0.3290};
    const auto curve = curveFor(known.transfer);
    if (!curve || !chromaticity(known.redX, known.redY) || !chromaticity(known.greenX, known.greenY) ||
        !chromaticity(known.blueX, known.blueY) || !chromaticity(known.whiteX, known.whiteY))
        return {};
    const cmsCIExyY white{known.whiteX, known.whiteY, 1.0};
    const cmsCIExyYTRIPLE primaries{
        {known.redX, known.redY, 1.0}, {known.greenX, known.greenY, 1.0}, {known.blueX, known.blueY, 1.0}};
    // The three slots may share one curve: lcms stores its own copies in the profile, and the
    // unique_ptr still frees this one once.
    cmsToneCurve* curves[3] = {curve.get(), curve.get(), curve.get()};
    const std::unique_ptr<void, ProfileCloser> profile(cmsCreateRGBProfile(&white, &primaries, curves));
    cmsUInt32Number bytes = 0;
    // With a null buffer lcms only reports the size needed; the second call below fills the vector
    // sized from it.
    if (!profile || !cmsSaveProfileToMem(profile.get(), nullptr, &bytes) || bytes == 0)
        return {};
    NclxProfile result;
    result.icc.resize(bytes);
    if (!cmsSaveProfileToMem(profile.get(), result.icc.data(), &bytes))
        return {};
    result.colours = NclxColours::Profile;
    return result;
}

}  // namespace fotoschlank
