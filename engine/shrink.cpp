#include "engine/shrink.h"

#include <vector>

#include "engine/shrink_stages.h"

namespace fotoschlank {

ShrinkResult shrinkFile(const std::string& source, const std::string& target, const Settings& settings)
{
    if (measureSource(source) <= settings.targetBytes)
        return copiedResult(copySource(source, target));

    UprightPicture upright;
    unsigned permissions = 0;
    {
        const SourceBytes read = readSource(source);
        permissions = read.permissions;
        upright = uprightWithinLimit(decodeSource(read.bytes, settings.pixelLimit), read.bytes, settings.pixelLimit);
    }
    return reencodedResult(upright, saveWithinTarget(upright.picture, settings.targetBytes, target, permissions));
}

}  // namespace fotoschlank
