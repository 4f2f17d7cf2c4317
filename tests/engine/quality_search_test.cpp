#include "engine/quality_search.h"

#include <cmath>
#include <functional>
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

TEST(QualitySearch_StepByStep, FollowsTheStepsToTheFirstSizeBelowTheTarget)
{
    const FakeEncoder enc{
        {{100, 650000}, {90, 380000}, {82, 300000}, {76, 250000}, {72, 230000}, {70, 215000}, {69, 199000}}, 1};
    const SearchResult r = searchQualityStepByStep(200000, enc);
    EXPECT_EQ(r.trials, (std::vector<int>{100, 90, 82, 76, 72, 70, 69}));
    EXPECT_EQ(r.quality, 69);
    EXPECT_EQ(r.size, 199000u);
}

TEST(QualitySearch_StepByStep, FirstTrialBelowTheTargetEndsAtOnce)
{
    const SearchResult r = searchQualityStepByStep(200000, FakeEncoder{{}, 199999});
    EXPECT_EQ(r.trials, std::vector<int>{100});
}

TEST(QualitySearch_StepByStep, SizeEqualToTheTargetTriesAgainWithStepOne)
{
    const SearchResult r = searchQualityStepByStep(200000, FakeEncoder{{{100, 200000}}, 150000});
    EXPECT_EQ(r.trials, (std::vector<int>{100, 99}));
}

TEST(QualitySearch_StepByStep, NeverGoesBelowOne)
{
    // Steps of 10 from 100 reach 10; the next step tries 1, which still misses.
    const SearchResult r = searchQualityStepByStep(1000, FakeEncoder{{}, 5000});
    EXPECT_EQ(r.trials, (std::vector<int>{100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 1}));
    EXPECT_EQ(r.quality, 1);
    EXPECT_EQ(r.size, 5000u);

    // A step landing exactly on 1 tries it once.
    const SearchResult s = searchQualityStepByStep(1000, FakeEncoder{{{100, 1000}}, 1050});
    EXPECT_EQ(s.trials.back(), 1);
    EXPECT_EQ(s.trials.size(), 100u);

    // A target of 0 or below can never be met, not even by an empty
    // encoding: 0 bytes against 0 is within 1.1 T (steps of 1), against a
    // negative target above 2 T (steps of 10).
    const SearchResult zero = searchQualityStepByStep(0, FakeEncoder{{}, 0});
    EXPECT_EQ(zero.quality, 1);
    EXPECT_EQ(zero.trials.size(), 100u);
    const SearchResult negative = searchQualityStepByStep(-5000, FakeEncoder{{}, 0});
    EXPECT_EQ(negative.quality, 1);
    EXPECT_EQ(negative.trials.size(), 11u);
}

TEST(QualitySearch_StepByStep, QualityOneMeetingTheTargetIsTaken)
{
    const SearchResult r = searchQualityStepByStep(1000, FakeEncoder{{{1, 900}}, 5000});
    EXPECT_EQ(r.quality, 1);
    EXPECT_EQ(r.size, 900u);
}

// Sizes that fall with the quality as a photograph's do: about a power of the
// scale of libjpeg's quantisation tables (5000 / q below 50, 200 - 2 q above).
std::function<std::uint64_t(int)> photoSizes(double atTop, double power)
{
    return [atTop, power](int q) {
        const double scale = q < 50 ? 5000.0 / q : 200.0 - 2.0 * q;
        return std::uint64_t(atTop * std::pow(1.0 + scale / 4.0, -power));
    };
}

// Encodings of `size(q)` bytes, each byte holding the quality, so that the
// bytes tell which trial they come from.
struct CurveEncoder {
    std::function<std::uint64_t(int)> size;
    void operator()(int q, std::vector<std::uint8_t>& out) const { out.assign(size(q), std::uint8_t(q)); }
};

// Both searches over sizes as an encoder gives them: the same quality and the
// same bytes. The search makes at most two encodings more than the walk (its
// guesses ahead of the walk that fail), and far fewer where the walk takes
// the same step many times.
TEST(QualitySearch_Search, EndsWhereTheStepByStepWalkEnds)
{
    const struct {
        const char* name;
        std::int64_t target;
        std::function<std::uint64_t(int)> size;
        std::size_t walkTrials;
        std::size_t mostTrials;
    } cases[] = {
        {"photo: steps of 10, 6, 4 and 1", 200000, photoSizes(900000, 0.6), 7, 6},
        {"photo: steps of 10, 8, 4, 2 and 1", 200000, photoSizes(1000000, 0.6), 9, 7},
        {"photo: one step of 10", 200000, photoSizes(550000, 0.6), 2, 2},
        {"photo, small target: steps of 10, then 8", 20000, photoSizes(650000, 0.6), 11, 4},
        {"low detail just above the target: steps of 1", 200000, photoSizes(216000, 0.05), 9, 5},
        {"low detail: steps of 2, then 27 of 1", 200000, photoSizes(230000, 0.05), 30, 7},
        {"first trial fits", 200000, photoSizes(199999, 0.6), 1, 1},
        {"first trial equals the target", 200000, photoSizes(200000, 0.6), 2, 2},
        {"unreachable: steps of 10 to quality 1", 1000, photoSizes(650000, 0.6), 11, 2},
        {"target 0", 0, photoSizes(650000, 0.6), 11, 2},
        {"negative target", -5000, photoSizes(650000, 0.6), 11, 2},
        // Unlike a photograph's: the estimate of the sizes ahead fails.
        {"sizes falling by equal amounts", 200000, [](int q) { return std::uint64_t(210000 - 1000 * (100 - q)); }, 12,
         14},
        // A tiny picture: sizes that wobble by a few bytes and barely fall.
        {"wobble", 1004, [](int q) { return std::uint64_t(1000 + q / 10 + (q * 37 % 7)); }, 66, 68},
        {"one size everywhere", 700, [](int) { return std::uint64_t(700); }, 100, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes;
        const SearchResult fast = searchQuality(c.target, CurveEncoder{c.size}, bytes);
        const SearchResult walked = searchQualityStepByStep(c.target, c.size);
        EXPECT_EQ(walked.trials.size(), c.walkTrials);
        EXPECT_EQ(fast.quality, walked.quality);
        EXPECT_EQ(fast.size, walked.size);
        EXPECT_EQ(bytes, std::vector<std::uint8_t>(walked.size, std::uint8_t(walked.quality)));
        EXPECT_EQ(fast.trials.front(), 100);
        EXPECT_LE(fast.trials.size(), c.mostTrials);
    }
}

}  // namespace
}  // namespace fotoschlank
