#include "engine/quality_search.h"

namespace fotoschlank {

int qualityStep(std::int64_t size, std::int64_t target)
{
    if (size > 2 * target)
        return 10;
    if (10 * size > 17 * target)
        return 8;
    if (20 * size > 27 * target)
        return 6;
    if (5 * size > 6 * target)
        return 4;
    if (10 * size > 11 * target)
        return 2;
    return 1;
}

SearchResult searchQuality(std::int64_t target, const std::function<std::uint64_t(int)>& encodeAt)
{
    SearchResult result;
    int quality = 100;
    for (;;) {
        result.trials.push_back(quality);
        result.quality = quality;
        result.size = encodeAt(quality);
        const auto size = static_cast<std::int64_t>(result.size);
        if (size < target || quality == 1)
            return result;
        quality -= qualityStep(size, target);
        if (quality < 1)
            quality = 1;
    }
}

}  // namespace fotoschlank
