#include "engine/quality_walk.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/quality_step.h"

namespace fotoschlank {

namespace {

// The classes of a size: 0 below the target, above it 1 + the index of its
// step in kQualitySteps.
constexpr int kHighestClass = int(kQualitySteps.size());

// The step taken from a size of each class.
int stepOfClass(int c)
{
    return c == 0 ? 0 : kQualitySteps[std::size_t(c - 1)].step;
}

// How much larger than at a higher quality a size may turn out. The most
// measured on the test pictures, from 1 x 1 to 1024 x 1024 pixels, is 49
// bytes (0.3 % of the size) and 1 % for pictures of a few thousand bytes;
// the slack is more than twice that everywhere.
std::int64_t slack(std::int64_t size)
{
    return 64 + size / 256;
}

// Encoded sizes fall roughly in a straight line over the logarithm of the
// quantisation tables' scale (5000 / q below 50, 200 - 2 q from 50 up).
double scaleCoordinate(int quality)
{
    const double scale = quality < 50 ? 5000.0 / quality : 200.0 - 2.0 * quality;
    return std::log1p(scale / 4.0);
}

// The slope of that line for photographs, used while one size is all there is.
constexpr double kTypicalSlope = -0.6;

double logSize(std::int64_t size)
{
    return std::log(double(std::max<std::int64_t>(size, 1)));
}

}  // namespace

QualityWalk::QualityWalk(std::int64_t target) : target_(target) {}

void QualityWalk::record(int quality, std::uint64_t size)
{
    sizes_[quality] = static_cast<std::int64_t>(size);
    // Ahead of the walk, a size decides the qualities before it only when
    // its lower bound still lies in the expected class.
    if (quality == ahead_ && lowestClass(*sizes_[quality]) != expected_)
        ++misses_;
    ahead_ = 0;
}

int QualityWalk::classOf(std::int64_t size) const
{
    return size < target_ ? 0 : int(qualityStepIndex(size, target_)) + 1;
}

int QualityWalk::lowestClass(std::int64_t size) const
{
    return classOf(std::max<std::int64_t>(size - slack(size), 0));
}

QualityWalk::ClassRanges QualityWalk::classRanges() const
{
    // The largest lower bound from below and the smallest upper bound from
    // above each quality.
    std::array<std::int64_t, kTop + 1> atLeast{};
    std::array<std::optional<std::int64_t>, kTop + 1> atMost{};
    bool falling = true;
    std::int64_t low = 0;
    for (int q = 1; q <= kTop; ++q) {
        atLeast[q] = low;
        if (sizes_[q]) {
            falling = falling && *sizes_[q] + slack(*sizes_[q]) >= low;
            low = std::max(low, *sizes_[q] - slack(*sizes_[q]));
        }
    }
    std::optional<std::int64_t> high;
    for (int q = kTop; q >= 1; --q) {
        atMost[q] = high;
        if (sizes_[q]) {
            const std::int64_t bound = *sizes_[q] + slack(*sizes_[q]);
            high = high ? std::min(*high, bound) : bound;
        }
    }

    ClassRanges ranges;
    for (int q = 1; q <= kTop; ++q) {
        if (sizes_[q]) {
            const int c = classOf(*sizes_[q]);
            ranges[q] = {c, c};
        } else if (!falling) {
            // Sizes that do not fall with the quality bound nothing.
            ranges[q] = {0, kHighestClass};
        } else {
            ranges[q] = {classOf(atLeast[q]), atMost[q] ? classOf(*atMost[q]) : kHighestClass};
        }
    }
    return ranges;
}

QualityWalk::Qualities QualityWalk::possibleEnds() const
{
    const ClassRanges ranges = classRanges();
    Qualities reached;
    Qualities ends;
    reached.set(kTop);
    for (int q = kTop; q >= 1; --q) {
        if (!reached.test(q))
            continue;
        for (int c = ranges[q].low; c <= ranges[q].high; ++c) {
            if (c == 0 || q == 1)
                ends.set(q);
            else
                reached.set(std::size_t(std::max(q - stepOfClass(c), 1)));
        }
    }
    return ends;
}

int QualityWalk::nextTrial()
{
    const ClassRanges ranges = classRanges();
    // Follow the walk as far as the sizes decide it.
    int q = kTop;
    int stepClass = 0;
    int step = 0;
    while (ranges[q].decided()) {
        const int c = ranges[q].low;
        if (c == 0 || q == 1)
            return q;  // decided to its end, which is yet to be encoded
        stepClass = c;
        step = stepOfClass(c);
        q = std::max(q - step, 1);
    }
    // q is the first quality of the walk whose step is open; the plain
    // next trial. When the sizes above allow it no larger step than the one
    // that led to it, and the size estimate has the walk take that step
    // twice or more from here, encode the last quality of that stretch
    // instead: if even its lower bound keeps the step, one encoding decides
    // the whole stretch.
    std::vector<int> sameStep;
    const bool boundedAbove = ranges[q].high == stepClass;
    for (int p = q; boundedAbove && misses_ < kMisses && !encoded(p) && !ranges[p].decided();) {
        if (lowestClass(std::llround(estimatedSize(p))) != stepClass)
            break;
        sameStep.push_back(p);
        if (p == 1)
            break;
        p = std::max(p - step, 1);
    }
    if (sameStep.size() < 2)
        return q;
    ahead_ = sameStep.back();
    expected_ = stepClass;
    return ahead_;
}

double QualityWalk::estimatedSize(int quality) const
{
    // Between two encoded qualities: the line through them. Below the
    // lowest: the line through the two lowest, or the typical slope.
    std::optional<int> above;
    std::optional<int> nextAbove;
    std::optional<int> below;
    for (int q = quality + 1; q <= kTop && !nextAbove; ++q) {
        if (sizes_[q])
            (above ? nextAbove : above) = q;
    }
    for (int q = quality - 1; q >= 1 && !below; --q) {
        if (sizes_[q])
            below = q;
    }
    if (!above)
        return 0.0;  // not asked: quality 100 is always encoded first
    const auto x = [](int q) { return scaleCoordinate(q); };
    const auto y = [this](int q) { return logSize(*sizes_[q]); };
    double slope = kTypicalSlope;
    if (below)
        slope = (y(*below) - y(*above)) / (x(*below) - x(*above));
    else if (nextAbove)
        slope = std::min(0.0, (y(*above) - y(*nextAbove)) / (x(*above) - x(*nextAbove)));
    return std::exp(y(*above) + slope * (x(quality) - x(*above)));
}

}  // namespace fotoschlank
