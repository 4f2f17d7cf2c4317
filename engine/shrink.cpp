#include "engine/shrink.h"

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
    {
        const SourceBytes read = readSource(source);
        permissions = read.permissions;
        upright = uprightWithinLimit(decodeSource(read.bytes, settings.pixelLimit), read.bytes, settings.pixelLimit);
    }
    return reencodedResult(upright, save(upright.picture, permissions));
}

}  // namespace

ShrinkResult shrinkFile(const std::string& source, const std::string& target, const Settings& settings)
{
    return shrink(
        source, settings, [&] { return copySource(source, target); },
        [&](const Picture& picture, unsigned permissions) {
            return saveWithinTarget(picture, settings.targetBytes, target, permissions);
        });
}

ShrinkResult shrinkFile(const std::string& source, const OutputFolder& folder, const std::string& name,
                        const Settings& settings)
{
    return shrink(
        source, settings, [&] { return copySource(source, folder, name); },
        [&](const Picture& picture, unsigned permissions) {
            return saveWithinTarget(picture, settings.targetBytes, folder, name, permissions);
        });
}

}  // namespace fotoschlank
