/*
 * Two searches for the same quality. The short one feeds each trial's size to a QualityWalk, which
 * narrows the possible ends and names the next trial, until one encoded end is left. The other
 * follows the step rule trial by trial.
 */
#include "engine/quality_search.h"

#include <algorithm>
#include <utility>

#include "engine/quality_walk.h"

namespace fotoschlank {

namespace {

// The one quality of the set, 0 when it holds none or several.
int onlyQuality(const QualityWalk::Qualities& qualities)
{
    // With exactly one bit set, the loop below must stop within the set.
    if (qualities.count() != 1)
        return 0;
    int q = 1;
    while (!qualities.test(std::size_t(q)))
        ++q;
    return q;
}

}  // namespace

SearchResult searchQuality(std::int64_t target, const EncodeInto& encodeAt, std::vector<std::uint8_t>& encoding)
{
    SearchResult result;
    QualityWalk walk(target);
    // The encodings made that the walk may still end at, by quality.
    std::vector<std::pair<int, std::vector<std::uint8_t>>> kept;
    std::vector<std::uint8_t> trial;
    int quality = QualityWalk::kTop;
    for (;;) {
        encodeAt(quality, trial);
        result.trials.push_back(quality);
        walk.record(quality, trial.size());
        const QualityWalk::Qualities ends = walk.possibleEnds();
        // Encodings the walk can no longer end at are freed at once, so few are held in memory.
        std::erase_if(kept, [&ends](const auto& k) { return !ends.test(std::size_t(k.first)); });
        if (ends.test(std::size_t(quality)))
            kept.emplace_back(quality, std::exchange(trial, {}));
        // A single possible end is not enough: until it has been encoded there are no bytes to
        // return, so the loop goes on.
        if (const int end = onlyQuality(ends); end != 0 && walk.encoded(end)) {
            result.quality = end;
            const auto k = std::find_if(kept.begin(), kept.end(), [end](const auto& e) { return e.first == end; });
            if (k != kept.end()) {
                encoding = std::move(k->second);
            } else {
                // Dropped while sizes that do not fall with the quality
                // seemed to rule it out.
                encodeAt(end, encoding);
                // This quality then stands in the trials twice, as it was encoded twice.
                result.trials.push_back(end);
            }
            result.size = encoding.size();
            return result;
        }
        quality = walk.nextTrial();
    }
}

SearchResult searchQualityStepByStep(std::int64_t target, const std::function<std::uint64_t(int)>& encodeAt)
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
        // For a target of 100000, a size of 150000 lies above 1.35 but not above 1.7 times the
        // target, so quality 100 falls by 6 to 94.
        quality -= qualityStep(size, target);
        if (quality < 1)
            quality = 1;
    }
}

}  // namespace fotoschlank
