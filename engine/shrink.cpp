#include "engine/shrink.h"

#include <vector>

#include "engine/shrink_stages.h"

namespace fotoschlank {

ShrinkResult shrinkFile(const std::string& source, const std::string& target, const Settings& settings)
{
    if (measureSource(source) <= settings.targetBytes)
        return copiedResult(copySource(source, target));

    UprightPicture upright;
    {
        const std::vector<std::uint8_t> bytes = readSource(source);
        upright = uprightWithinLimit(decodeSource(bytes, settings.pixelLimit), bytes, settings.pixelLimit);
    }
    return reencodedResult(upright, saveWithinTarget(upright.picture, settings.targetBytes, target));
}

}  // namespace fotoschlank
