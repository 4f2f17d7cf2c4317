/*
 * Decodes, reduces and compares photos, with the programs djpeg and jpgicc doing the decoding and
 * the colour conversion. closenessOf() drives the rest: each JPEG goes through djpegPicture(), is
 * box-reduced to a common size and ends in psnr() and deltaE(). Both measures throw on pictures of
 * different sizes, so the reductions must come first.
 */
#include "tests/support/colour_oracle.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/downscale.h"
#include "tests/support/test_support.h"

#include <lcms2.h>

namespace fotoschlank::test {

namespace {

Picture pictureOf(const Pnm& pnm)
{
    // djpeg writes a greyscale JPEG with one channel, which would not fill the Rgb24 rows below.
    if (pnm.channels != 3)
        throw std::runtime_error("expected a colour PPM");
    Picture p = Picture::allocate(pnm.width, pnm.height, PixelFormat::Rgb24);
    // The picture's stride also steps through the PNM samples, so row y must start at y * stride
    // there, without padding.
    for (int y = 0; y < p.height(); ++y)
        std::memcpy(p.row(y), pnm.samples.data() + p.stride() * std::size_t(y), p.stride());
    return p;
}

}  // namespace

Picture djpegPicture(const std::string& jpeg)
{
    TempFolder dir;
    const std::string ppm = dir.file("out.ppm");
    // Exit status 2: decoded with warnings.
    const int status = run({"djpeg", "-dct", "float", "-pnm", jpeg}, ppm);
    if (status != 0 && status != 2)
        throw std::runtime_error("djpeg failed on " + jpeg);
    return pictureOf(readPnm(ppm));
}

Picture jpgiccRendering(const std::string& jpeg, const std::vector<std::string>& intentFlags)
{
    TempFolder dir;
    const std::string converted = dir.file("srgb.jpg");
    std::vector<std::string> argv{"jpgicc", "-q100"};
    argv.insert(argv.end(), intentFlags.begin(), intentFlags.end());
    argv.push_back(jpeg);
    argv.push_back(converted);
    if (run(argv, dir.file("jpgicc.out")) != 0)
        throw std::runtime_error("jpgicc failed on " + jpeg);
    return djpegPicture(converted);
}

Picture reducedLike(const Picture& picture, const Picture& like)
{
    if (picture.width() == like.width() && picture.height() == like.height()) {
        Picture copy = Picture::allocate(picture.width(), picture.height(), picture.format());
        for (int y = 0; y < picture.height(); ++y)
            std::memcpy(copy.row(y), picture.row(y), picture.stride());
        return copy;
    }
    return boxReduce(picture, {like.width(), like.height()});
}

double psnr(const Picture& a, const Picture& b)
{
    // Equal strides stand for equal bytes per row, so the loop can compare raw samples without
    // asking for the format.
    if (a.width() != b.width() || a.height() != b.height() || a.stride() != b.stride())
        throw std::runtime_error("psnr: pictures of different sizes");
    double squares = 0;
    std::size_t count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (std::size_t i = 0; i < a.stride(); ++i, ++count) {
            const double d = double(a.row(y)[i]) - double(b.row(y)[i]);
            squares += d * d;
        }
    // Equal pictures would divide by zero below. A difference of 1 in each sample gives a mean
    // square of 1 and 10 * log10(65025), about 48.1 dB.
    if (squares == 0)
        return 99;
    return 10 * std::log10(255.0 * 255.0 / (squares / double(count)));
}

DeltaE deltaE(const Picture& a, const Picture& b)
{
    if (a.width() != b.width() || a.height() != b.height() || a.format() != PixelFormat::Rgb24 ||
        b.format() != PixelFormat::Rgb24)
        throw std::runtime_error("deltaE: pictures of different sizes");
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    // One transform serves both pictures, so equal RGB values give equal Lab values and a
    // difference of 0. TYPE_Lab_DBL matches cmsCIELab, three doubles per pixel.
    cmsHTRANSFORM toLab =
        cmsCreateTransform(srgb, TYPE_RGB_8, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    DeltaE result;
    std::vector<cmsCIELab> la(std::size_t(a.width())), lb(std::size_t(a.width()));
    for (int y = 0; y < a.height(); ++y) {
        cmsDoTransform(toLab, a.row(y), la.data(), cmsUInt32Number(a.width()));
        cmsDoTransform(toLab, b.row(y), lb.data(), cmsUInt32Number(a.width()));
        for (std::size_t x = 0; x < la.size(); ++x) {
            const double d = cmsDeltaE(&la[x], &lb[x]);
            result.mean += d;
            result.max = std::max(result.max, d);
        }
    }
    result.mean /= double(a.width()) * a.height();
    cmsDeleteTransform(toLab);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
    return result;
}

Closeness closenessOf(const std::string& output, const std::string& source, const std::vector<std::string>& intentFlags)
{
    const Picture decoded = djpegPicture(output);
    // An output of 1600 x 1200 gives 200 x 150 blocks; a side below 8 pixels divides to 0, which
    // max() raises to 1.
    const PictureSize blocks{std::max(1, decoded.width() / 8), std::max(1, decoded.height() / 8)};
    const Picture ours = boxReduce(decoded, blocks);
    // The source can be larger than the output, so it is brought to the output's size first and
    // then reduced over the same blocks.
    const Picture rendering = boxReduce(reducedLike(jpgiccRendering(source, intentFlags), decoded), blocks);
    const Picture unconverted = boxReduce(reducedLike(djpegPicture(source), decoded), blocks);
    return {psnr(ours, rendering), psnr(ours, unconverted), deltaE(ours, rendering), deltaE(ours, unconverted)};
}

}  // namespace fotoschlank::test
