// Colour profiles of the photos: the pixels of a JPEG whose embedded ICC
// profile describes another colour space than sRGB are converted to sRGB with
// lcms2 as they are decoded, so that the output, which carries no profile,
// shows the colours the photo was made with. Pixels without a profile, or
// with a profile that is sRGB, are never touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace fotoschlank {

// The samples the decoder delivers for a colour JPEG.
enum class DecodedSamples {
    Rgb,        // three samples a pixel
    Cmyk,       // four, 0 = no ink
    AdobeCmyk,  // four, inverted as Adobe writes them (0 = full ink)
};

// One profile's conversion of decoded rows into sRGB.
class ColourConversion {
public:
    ~ColourConversion();
    ColourConversion(ColourConversion&&) noexcept;
    ColourConversion& operator=(ColourConversion&&) noexcept;

    // Rows of `width` pixels: `in` holds the decoded samples, `out` receives
    // red, green and blue. For Rgb samples `in` may be `out`. Allocates
    // nothing, so that it may run between libjpeg's calls.
    void convertRow(const std::uint8_t* in, std::uint8_t* out, int width);

    // The rendering intent chosen for the profile: perceptual where it has a
    // perceptual table, else relative colorimetric with black point
    // compensation.
    bool perceptual() const { return perceptual_; }

private:
    friend struct ColourPlan planColourConversion(std::span<const std::uint8_t>, DecodedSamples, int);
    ColourConversion(void* transform, bool perceptual, bool samplesInPlace, int width);

    void* transform_ = nullptr;  // lcms2's cmsHTRANSFORM
    bool perceptual_ = false;
    bool inPlace_ = false;
    std::vector<std::uint8_t> scratch_;  // one row, when converting RGB in place
};

struct ColourPlan {
    std::optional<ColourConversion> conversion;  // set when the pixels go to sRGB
    bool srgb = false;                           // the profile is sRGB: the pixels stay as they are
    bool unusable = false;  // damaged, unreadable or not for these samples: the pixels stay as they are
};

// What to do with decoded rows of up to `width` pixels that carry this
// embedded profile. An sRGB profile is one with sRGB's colourants and
// response, whoever made it and whatever its description says. Throws only
// std::bad_alloc.
ColourPlan planColourConversion(std::span<const std::uint8_t> icc, DecodedSamples samples, int width);

}  // namespace fotoschlank
