#include "engine/shrink.h"

#include <optional>
#include <utility>

#include "engine/shrink_stages.h"
#include "runtime/photo_names.h"

namespace fotoschlank {

ShrinkResult shrinkFile(const std::string& source, const OutputFolder& folder, const std::string& name,
                        ShrinkSettings& settings)
{
    SourceDecoding onTheSpot;
    return shrinkFile(source, folder, name, settings, onTheSpot);
}

ShrinkResult shrinkFile(const std::string& source, const OutputFolder& folder, const std::string& name,
                        ShrinkSettings& settings, SourceDecoding& decoding)
{
    // Measured before the target is read, as two statements: the operands of
    // a comparison come in no fixed order.
    const std::int64_t length = measureSource(source);
    const std::int64_t copyTarget = settings.targetBytes();
    const MetadataMode metadata = settings.metadata();
    // A HEIC is always converted: a copy would be of no use to whoever receives it.
    const bool heic = isHeicName(source);
    if (length <= copyTarget && !heic) {
        decoding.sourceDone(copyTarget);
        if (metadata == MetadataMode::None)
            return copiedResult(copySource(source, folder, name));
        return copiedResult(copyWithMetadata(source, folder, name, metadata, copyTarget));
    }

    UprightPicture upright;
    platform::FilePermissions permissions;
    std::optional<FileTime> modified;
    {
        // The source's bytes are given up before the encoding needs memory.
        const SourceBytes read = decoding.read(source);
        permissions = read.permissions;
        // An output that keeps when the photo was taken keeps its file's time too.
        if (metadata != MetadataMode::None)
            modified = read.modified;
        const std::optional<int> earlyLimit = settings.earlyPixelLimit();
        DecodedJpeg decoded =
            heic ? decoding.decodeHeic(read.bytes, earlyLimit) : decoding.decode(read.bytes, earlyLimit);
        decoding.sourceDone(copyTarget);
        upright = uprightWithinLimit(std::move(decoded), read.bytes, settings.pixelLimit());
    }
    const std::int64_t targetBytes = settings.targetBytes();
    return reencodedResult(
        upright, saveWithinTarget(upright, targetBytes, metadata, folder, name, permissions, modified), targetBytes);
}

ShrinkResult shrinkFile(const std::string& source, const OutputFolder& folder, const std::string& name,
                        const Settings& settings)
{
    FixedSettings fixed(settings);
    return shrinkFile(source, folder, name, fixed);
}

}  // namespace fotoschlank
