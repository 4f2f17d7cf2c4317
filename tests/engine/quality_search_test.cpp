#include "engine/quality_search.h"

#include <map>

#include <gtest/gtest.h>

namespace fotoschlank {
namespace {

TEST(QualitySearch_Step, BoundsBelongToTheRowBelow)
{
    const std::int64_t T = 200000;
    const struct {
        std::int64_t size;
        int step;
    } cases[] = {
        {400001, 10}, {400000, 8}, {340001, 8}, {340000, 6}, {270001, 6}, {270000, 4},
        {240001, 4},  {240000, 2}, {220001, 2}, {220000, 1}, {200000, 1}, {650000, 10},
        {380000, 8},  {300000, 6}, {250000, 4}, {230000, 2}, {215000, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qualityStep(c.size, T), c.step) << c.size;
    // Exact rationals: 1.7 T and 1.35 T of an odd target are no whole numbers.
    EXPECT_EQ(qualityStep(17, 10), 6);
    EXPECT_EQ(qualityStep(18, 10), 8);
    EXPECT_EQ(qualityStep(27, 20), 4);
    EXPECT_EQ(qualityStep(28, 20), 6);
    EXPECT_EQ(qualityStep(2 * 2147483647000LL + 1, 2147483647000LL), 10);  // 64-bit products
}

// An encoder whose sizes are given per quality; unlisted qualities give `rest`.
struct FakeEncoder {
    std::map<int, std::uint64_t> sizes;
    std::uint64_t rest;
    std::uint64_t operator()(int q) const
    {
        const auto it = sizes.find(q);
        return it == sizes.end() ? rest : it->second;
    }
};

TEST(QualitySearch_Search, FollowsTheStepsToTheFirstSizeBelowTheTarget)
{
    const FakeEncoder enc{
        {{100, 650000}, {90, 380000}, {82, 300000}, {76, 250000}, {72, 230000}, {70, 215000}, {69, 199000}}, 1};
    const SearchResult r = searchQuality(200000, enc);
    EXPECT_EQ(r.trials, (std::vector<int>{100, 90, 82, 76, 72, 70, 69}));
    EXPECT_EQ(r.quality, 69);
    EXPECT_EQ(r.size, 199000u);
}

TEST(QualitySearch_Search, FirstTrialBelowTheTargetEndsAtOnce)
{
    const SearchResult r = searchQuality(200000, FakeEncoder{{}, 199999});
    EXPECT_EQ(r.trials, std::vector<int>{100});
}

TEST(QualitySearch_Search, SizeEqualToTheTargetTriesAgainWithStepOne)
{
    const SearchResult r = searchQuality(200000, FakeEncoder{{{100, 200000}}, 150000});
    EXPECT_EQ(r.trials, (std::vector<int>{100, 99}));
}

TEST(QualitySearch_Search, NeverGoesBelowOne)
{
    // Steps of 10 from 100 reach 10; the next step tries 1, which still misses.
    const SearchResult r = searchQuality(1000, FakeEncoder{{}, 5000});
    EXPECT_EQ(r.trials, (std::vector<int>{100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 1}));
    EXPECT_EQ(r.quality, 1);
    EXPECT_EQ(r.size, 5000u);

    // A step landing exactly on 1 tries it once.
    const SearchResult s = searchQuality(1000, FakeEncoder{{{100, 1000}}, 1050});
    EXPECT_EQ(s.trials.back(), 1);
    EXPECT_EQ(s.trials.size(), 100u);

    // A target of 0 or below can never be met, not even by an empty
    // encoding: 0 bytes against 0 is within 1.1 T (steps of 1), against a
    // negative target above 2 T (steps of 10).
    const SearchResult zero = searchQuality(0, FakeEncoder{{}, 0});
    EXPECT_EQ(zero.quality, 1);
    EXPECT_EQ(zero.trials.size(), 100u);
    const SearchResult negative = searchQuality(-5000, FakeEncoder{{}, 0});
    EXPECT_EQ(negative.quality, 1);
    EXPECT_EQ(negative.trials.size(), 11u);
}

TEST(QualitySearch_Search, QualityOneMeetingTheTargetIsTaken)
{
    const SearchResult r = searchQuality(1000, FakeEncoder{{{1, 900}}, 5000});
    EXPECT_EQ(r.quality, 1);
    EXPECT_EQ(r.size, 900u);
}

}  // namespace
}  // namespace fotoschlank
