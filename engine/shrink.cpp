#include "engine/shrink.h"

#include <optional>
#include <vector>

#include "engine/shrink_stages.h"

namespace fotoschlank {

namespace {

// The steps of both forms; `copy` and `save` put the output in its place.
template <typename Copy, typename Save>
ShrinkResult shrink(const std::string& source, const Settings& settings, Copy copy, Save save)
{
    if (measureSource(source) <= settings.targetBytes)
        return copiedResult(copy());

    UprightPicture upright;
    unsigned permissions = 0;
    std::optional<FileTime> modified;
    {
        const SourceBytes read = readSource(source);
        permissions = read.permissions;
        // An output that keeps when the photo was taken keeps its file's time too.
        if (settings.metadata != MetadataMode::None)
            modified = read.modified;
        upright = uprightWithinLimit(decodeSource(read.bytes, settings.pixelLimit), read.bytes, settings.pixelLimit);
    }
    return reencodedResult(upright, save(upright, permissions, modified));
}

}  // namespace

ShrinkResult shrinkFile(const std::string& source, const std::string& target, const Settings& settings)
{
    return shrink(
        source, settings,
        [&] {
            if (settings.metadata == MetadataMode::None)
                return SavedCopy{copySource(source, target)};
            return copyWithMetadata(source, target, settings.metadata, settings.targetBytes);
        },
        [&](const UprightPicture& upright, unsigned permissions, std::optional<FileTime> modified) {
            return saveWithinTarget(upright, settings.targetBytes, settings.metadata, target, permissions, modified);
        });
}

ShrinkResult shrinkFile(const std::string& source, const OutputFolder& folder, const std::string& name,
                        const Settings& settings)
{
    return shrink(
        source, settings,
        [&] {
            if (settings.metadata == MetadataMode::None)
                return SavedCopy{copySource(source, folder, name)};
            return copyWithMetadata(source, folder, name, settings.metadata, settings.targetBytes);
        },
        [&](const UprightPicture& upright, unsigned permissions, std::optional<FileTime> modified) {
            return saveWithinTarget(upright, settings.targetBytes, settings.metadata, folder, name, permissions,
                                    modified);
        });
}

}  // namespace fotoschlank
