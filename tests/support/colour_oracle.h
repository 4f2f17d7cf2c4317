// lcms2's own rendering of a photo with an embedded ICC profile as the oracle
// for ours: jpgicc converts the full-size source to sRGB (at quality 100,
// RGB without subsampling), djpeg decodes it, and the result is box-reduced
// to the size of the picture it is compared with. Distances as PSNR and as
// CIE ΔE*ab (1976) through lcms2's sRGB.
#pragma once

#include <string>
#include <vector>

#include "engine/picture.h"

namespace fotoschlank::test {

// The source's pixels as djpeg decodes them (float DCT), ignoring any
// profile; warnings are no failure.
Picture djpegPicture(const std::string& jpeg);

// jpgicc's sRGB rendering of `jpeg` through its embedded profile, with its
// rendering intent flags ("-t0" perceptual; "-t1", "-b" relative
// colorimetric with black point compensation).
Picture jpgiccRendering(const std::string& jpeg, const std::vector<std::string>& intentFlags);

// `picture` box-reduced to the size of `like` (unchanged when equal).
Picture reducedLike(const Picture& picture, const Picture& like);

// Peak signal-to-noise ratio over all samples, in dB (99 for equal pictures).
double psnr(const Picture& a, const Picture& b);

struct DeltaE {
    double mean = 0;
    double max = 0;
};
// Colour difference of two sRGB pictures of the same size, pixel by pixel.
DeltaE deltaE(const Picture& a, const Picture& b);

// How far a shrunk output (decoded by djpeg) lies from jpgicc's rendering of
// its source and from the source's unconverted pixels, both box-reduced to
// the output's size. All three are compared as means over blocks of 8 x 8
// pixels: the loss of the output's JPEG encoding (chroma subsampling, the
// quantisation of fine detail) averages out there, a shift of the colours
// does not.
struct Closeness {
    double psnrToRendering = 0;
    double psnrToUnconverted = 0;
    DeltaE toRendering;
    DeltaE toUnconverted;
};
Closeness closenessOf(const std::string& output, const std::string& source,
                      const std::vector<std::string>& intentFlags);

}  // namespace fotoschlank::test
