#include "run/progress_sum.h"

#include <vector>

#include <gtest/gtest.h>

namespace fotoschlank {
namespace {

std::vector<int> positions(int M)
{
    std::vector<int> result;
    for (int pass = 0; pass < M; ++pass)
        result.push_back(progressBefore(pass, M));
    return result;
}

TEST(ProgressSum, AddsUpOneStepPerPassInSinglePrecision)
{
    const struct {
        int M;
        std::vector<int> expected;
    } cases[] = {
        {1, {0}},
        {3, {0, 33, 66}},
        // 100/12 summed in floats, not pass * 100 / 12.
        {12, {0, 8, 16, 25, 33, 41, 49, 58, 66, 75, 83, 91}},
        {7, {0, 14, 28, 42, 57, 71, 85}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.M);
        EXPECT_EQ(positions(c.M), c.expected);
    }
    // A run over no items has no pass; the bar stays at 0.
    EXPECT_EQ(progressBefore(0, 0), 0);
    EXPECT_EQ(progressBefore(5, 0), 0);
}

}  // namespace
}  // namespace fotoschlank
