#include "engine/shrink_stages.h"

#include <utility>

#include "engine/atomic_file.h"
#include "engine/fit_to_limit.h"
#include "engine/jpeg_encode.h"
#include "engine/orientation.h"
#include "engine/quality_search.h"
#include "engine/source_file.h"
#include "runtime/errors.h"

namespace fotoschlank {

namespace {

ReductionPlan planFor(std::optional<int> limit)
{
    // A limit below 1 is refused after decoding; the rows stay as they are.
    if (!limit || *limit < 1)
        return {};
    return [l = *limit](int orientation, int width, int height) {
        return storedSizeWithinLimit(orientation, width, height, l);
    };
}

// The encoding within the target, left in `buffer`; returns its quality.
int encodeWithinTarget(const Picture& picture, std::int64_t targetBytes, std::vector<std::uint8_t>& buffer)
{
    return searchQuality(targetBytes,
                         [&](int quality) {
                             encodeJpeg(picture, quality, buffer);
                             return static_cast<std::uint64_t>(buffer.size());
                         })
        .quality;
}

}  // namespace

std::int64_t measureSource(const std::string& source)
{
    return static_cast<std::int64_t>(measureSourceFile(source));
}

std::uint64_t copySource(const std::string& source, const std::string& target)
{
    try {
        return copyFileAtomically(source, target);
    } catch (const Error& e) {
        throw ECopyError(e.what());
    }
}

std::uint64_t copySource(const std::string& source, const OutputFolder& folder, const std::string& name)
{
    try {
        return copyFileAtomically(source, folder, name);
    } catch (const Error& e) {
        throw ECopyError(e.what());
    }
}

SourceBytes readSource(const std::string& source)
{
    SourceFile file(source, SourceFile::Purpose::Decode);
    SourceBytes result;
    result.permissions = file.permissions();
    result.bytes = file.readAll();
    return result;
}

DecodedJpeg decodeSource(const std::vector<std::uint8_t>& bytes, std::optional<int> earlyLimit)
{
    return decodeJpeg(bytes.data(), bytes.size(), planFor(earlyLimit));
}

UprightPicture uprightWithinLimit(DecodedJpeg decoded, const std::vector<std::uint8_t>& bytes, int limit)
{
    if (limit < 1)
        throw pixelLimitTooSmall();
    if (decoded.reduced &&
        storedSizeWithinLimit(decoded.orientation, decoded.frame.width, decoded.frame.height, limit) !=
            PictureSize{decoded.picture.width(), decoded.picture.height()})
        decoded = decodeSource(bytes, limit);
    UprightPicture result;
    result.warnings = decoded.warnings;
    result.picture = decoded.reduced ? orient(std::move(decoded.picture), decoded.orientation)
                                     : AendereBildGroesse(std::move(decoded.picture), decoded.orientation, limit);
    return result;
}

SavedEncoding saveWithinTarget(const Picture& picture, std::int64_t targetBytes, const std::string& target,
                               unsigned permissions)
{
    std::vector<std::uint8_t> buffer;
    const int quality = encodeWithinTarget(picture, targetBytes, buffer);
    writeFileAtomically(target, buffer.data(), buffer.size(), permissions);
    return {quality, buffer.size()};
}

SavedEncoding saveWithinTarget(const Picture& picture, std::int64_t targetBytes, const OutputFolder& folder,
                               const std::string& name, unsigned permissions)
{
    std::vector<std::uint8_t> buffer;
    const int quality = encodeWithinTarget(picture, targetBytes, buffer);
    writeFileAtomically(folder, name, buffer.data(), buffer.size(), permissions);
    return {quality, buffer.size()};
}

ShrinkResult copiedResult(std::uint64_t bytes)
{
    ShrinkResult result;
    result.bytes = bytes;
    return result;
}

ShrinkResult reencodedResult(const UprightPicture& upright, const SavedEncoding& saved)
{
    ShrinkResult result;
    result.reencoded = true;
    result.quality = saved.quality;
    result.bytes = saved.bytes;
    result.width = upright.picture.width();
    result.height = upright.picture.height();
    result.warnings = upright.warnings;
    return result;
}

}  // namespace fotoschlank
