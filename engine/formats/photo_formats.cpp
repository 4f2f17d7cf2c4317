/*
 * Chooses a photo's decoder by its first bytes, using a fixed table with one row per format. The
 * signatures are tried in table order, and the format passed in by the caller decides when none
 * matches. Small adapters give both decoders the same call shape; only the JPEG one makes use of
 * the early limit.
 */
#include "engine/formats/photo_formats.h"

#include <algorithm>
#include <array>

#include "engine/fit_to_limit.h"
#include "engine/formats/heic_decode.h"
#include "engine/formats/heif_signature.h"

namespace fotoschlank {

namespace {

bool hasJpegSignature(std::span<const std::uint8_t> head)
{
    // Start of image, then the next marker.
    return head.size() >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}

ReductionPlan planFor(std::optional<int> limit)
{
    // A limit below 1 is refused after decoding; the rows stay as they are.
    if (!limit || *limit < 1)
        return {};
    // The limit is captured by value because the returned function outlives this call's parameter.
    return [l = *limit](int orientation, int width, int height) {
        return storedSizeWithinLimit(orientation, width, height, l);
    };
}

DecodedPhoto decodeJpegBytes(const std::vector<std::uint8_t>& bytes, std::optional<int> earlyLimit)
{
    return decodeJpeg(bytes.data(), bytes.size(), planFor(earlyLimit));
}

DecodedPhoto decodeHeicBytes(const std::vector<std::uint8_t>& bytes, std::optional<int>)
{
    // Always the whole picture, upright.
    return decodeHeic(bytes.data(), bytes.size());
}

const std::array<PhotoFormatEntry, 2> kFormats = {{
    {PhotoFormat::Jpeg, hasJpegSignature, decodeJpegBytes, false},
    {PhotoFormat::Heic, looksLikeHeif, decodeHeicBytes, true},
}};

}  // namespace

const PhotoFormatEntry& photoFormatEntry(PhotoFormat format)
{
    // Each PhotoFormat value needs a row in kFormats, since the search result is dereferenced
    // without a test for end().
    return *std::find_if(kFormats.begin(), kFormats.end(),
                         [format](const PhotoFormatEntry& e) { return e.format == format; });
}

const PhotoFormatEntry& photoFormatOfBytes(std::span<const std::uint8_t> head, PhotoFormat named)
{
    // first() must not be asked for more than the span holds: 10 bytes stay 10, 5000 become 64.
    head = head.first(std::min(head.size(), kSignatureBytes));
    for (const PhotoFormatEntry& e : kFormats) {
        if (e.hasSignature(head))
            return e;
    }
    return photoFormatEntry(named);
}

}  // namespace fotoschlank
