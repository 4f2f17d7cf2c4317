// The step rule of the quality search, as one table: after a trial whose size
// lies above the target, the quality falls by the step of the highest bound
// the size exceeds: 10 above 2 T, 8 above 1.7 T, 6 above 1.35 T, 4 above
// 1.2 T, 2 above 1.1 T, else 1. The walk step by step, the shortened search
// and its bounds (engine/quality_walk.h) all read it from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace fotoschlank {

struct QualityStep {
    int step;
    // Taken by a size above times / per of the target, compared exactly in
    // integers; a size on a bound takes the smaller step.
    std::int64_t times;
    std::int64_t per;
};

// In rising order; the first is taken by every size the others leave.
inline constexpr std::array<QualityStep, 6> kQualitySteps{{
    {1, 0, 1},
    {2, 11, 10},
    {4, 6, 5},
    {6, 27, 20},
    {8, 17, 10},
    {10, 2, 1},
}};

// The index in kQualitySteps of the step after a trial of `size` bytes.
constexpr std::size_t qualityStepIndex(std::int64_t size, std::int64_t target)
{
    for (std::size_t i = kQualitySteps.size() - 1; i > 0; --i) {
        if (kQualitySteps[i].per * size > kQualitySteps[i].times * target)
            return i;
    }
    return 0;
}

// The quality step after a trial of `size` bytes against the target.
constexpr int qualityStep(std::int64_t size, std::int64_t target)
{
    return kQualitySteps[qualityStepIndex(size, target)].step;
}

}  // namespace fotoschlank
