// Whole files shrunk ahead on the pool, and the turn that writes them: the
// turn writes what was made only when nothing it reads differs, the pool
// gives up what a run passes by or drops, and what it keeps for later never
// makes a decode wait.
#include "engine/work_ahead.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/decode_budget.h"
#include "engine/shrink.h"
#include "tests/support/output_place.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_support.h"

namespace fotoschlank {
namespace {

namespace fs = std::filesystem;

// Re-encodes every photo here: 300 pixels, below 3 kB.
constexpr Settings kNumbers{300, 3000};

ShrinkValues valuesOf(const Settings& numbers)
{
    FixedSettings settings(numbers);
    return readEveryPoint(settings);
}

// The numbers a turn reads, changed at one point when `changed` names it.
class TurnSettings final : public ShrinkSettings {
public:
    explicit TurnSettings(std::string changed) : changed_(std::move(changed)) {}

    std::int64_t targetAfterMeasuring() override { return kNumbers.targetBytes; }
    std::optional<int> limitBeforeDecoding() override
    {
        if (changed_ == "early")
            return 250;
        if (changed_ == "no early")
            return std::nullopt;
        return kNumbers.pixelLimit;
    }
    int limitAfterDecoding() override { return changed_ == "limit" ? 250 : kNumbers.pixelLimit; }
    std::int64_t targetBeforeSearch() override { return changed_ == "target" ? 2500 : kNumbers.targetBytes; }
    MetadataMode metadata() const override
    {
        return changed_ == "metadata" ? MetadataMode::DateAndCamera : MetadataMode::None;
    }

private:
    std::string changed_;
};

class WorkAheadTest : public ::testing::Test {
protected:
    // A fixture copied into the folder under `name`.
    std::string place(const std::string& name, const std::string& fixture)
    {
        fs::copy_file(test::testdata(fixture), dir.path() / name);
        return dir.file(name);
    }

    // What a turn without work ahead writes for `source`.
    std::vector<std::uint8_t> shrunkAtTurn(const std::string& source, ShrinkSettings& settings)
    {
        const std::string target = dir.file("at-turn.jpg");
        fs::remove(target);
        const test::OutputPlace out = test::outputPlaceOf(target);
        shrinkFile(source, out.folder, out.name, settings);
        return test::readBytes(target);
    }

    // Waits until a worker has done `source`; false when none did within
    // a minute.
    static bool done(const WorkAhead& ahead, const std::string& source)
    {
        for (int k = 0; k < 6000 && !ahead.finished(source); ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ahead.finished(source);
    }

    test::TempFolder dir;
};

TEST_F(WorkAheadTest, WhatItMakesIsWhatTheTurnWouldWrite)
{
    const std::vector<std::string> sources = {
        place("a.jpg", "edge/eo_Landscape_6.jpg"), place("b.jpg", "colour/adobe-rgb.jpg"),
        place("c.jpg", "edge/eo_Portrait_3.jpg"), place("d.heic", "heic/display-p3.heic")};
    WorkAhead ahead(2);
    for (const auto& source : sources)
        ahead.begin(source, valuesOf(kNumbers));
    EXPECT_EQ(ahead.inFlight(), sources.size());
    for (const auto& source : sources) {
        SCOPED_TRACE(source);
        ASSERT_TRUE(done(ahead, source));
        std::optional<PreparedShrink> prepared = ahead.take(source);
        ASSERT_TRUE(prepared);
        FixedSettings settings(kNumbers);
        EXPECT_TRUE(prepared->encoded == shrunkAtTurn(source, settings));
        EXPECT_TRUE(prepared->result.reencoded);
        EXPECT_EQ(prepared->result.bytes, prepared->encoded.size());
    }
    EXPECT_EQ(ahead.inFlight(), 0u);
}

TEST_F(WorkAheadTest, ACopyAFailureOrAMissingFileLeavesNothingToTake)
{
    const std::vector<std::string> sources = {place("small.jpg", "edge/ljt_testorig.jpg"),
                                              place("broken.jpg", "edge/jd_missing-sos.jpg"), dir.file("fehlt.jpg")};
    WorkAhead ahead(2);
    // The small one within the target: copied at its turn.
    const ShrinkValues values = valuesOf(Settings{300, 200000});
    for (const auto& source : sources)
        ahead.begin(source, values);
    for (const auto& source : sources) {
        SCOPED_TRACE(source);
        ASSERT_TRUE(done(ahead, source));
        EXPECT_FALSE(ahead.take(source));
    }
}

TEST_F(WorkAheadTest, TakingAFileDropsTheFilesThatTheRunPassedBy)
{
    const std::string a = place("a.jpg", "edge/eo_Landscape_6.jpg");
    const std::string b = place("b.jpg", "edge/eo_Portrait_3.jpg");
    const std::string c = place("c.jpg", "colour/adobe-rgb.jpg");
    WorkAhead ahead(1);
    for (const auto& source : {a, b, c})
        ahead.begin(source, valuesOf(kNumbers));
    ahead.take(c);
    EXPECT_FALSE(ahead.holds(a));
    EXPECT_FALSE(ahead.holds(b));
    EXPECT_EQ(ahead.inFlight(), 0u);
    EXPECT_FALSE(ahead.take(a));
    // A file begun again once taken is worked on anew.
    ahead.begin(a, valuesOf(kNumbers));
    EXPECT_TRUE(ahead.holds(a));
}

TEST_F(WorkAheadTest, ADropLeavesNothingInFlightNorReserved)
{
    DecodeBudget budget(std::int64_t{1} << 30);
    WorkAhead ahead(2, budget);
    std::vector<std::string> sources;
    for (int k = 0; k < 6; ++k)
        sources.push_back(place(std::to_string(k) + ".jpg", "edge/eo_Landscape_6.jpg"));
    for (const auto& source : sources)
        ahead.begin(source, valuesOf(kNumbers));
    ASSERT_TRUE(done(ahead, sources[0]));
    ahead.drop();
    EXPECT_EQ(ahead.inFlight(), 0u);
    EXPECT_EQ(budget.reserved(), 0);
    EXPECT_EQ(DecodeBudget::shared().reserved(), 0);
    for (const auto& source : sources)
        EXPECT_FALSE(ahead.take(source));
}

TEST_F(WorkAheadTest, AnEncodingKeptForLaterIsGivenBackWhenADecodeWaits)
{
    const std::string a = place("a.jpg", "edge/eo_Landscape_6.jpg");
    DecodeBudget budget(std::int64_t{1} << 20);
    WorkAhead ahead(1, budget);
    ahead.begin(a, valuesOf(kNumbers));
    ASSERT_TRUE(done(ahead, a));
    ASSERT_GT(budget.reservedForLater(), 0);
    // The whole budget: it fits only once the kept encoding is given back.
    {
        const DecodeBudget::Reservation all = budget.reserve(budget.total());
        EXPECT_EQ(budget.reservedForLater(), 0);
    }
    // Given back means made again at the turn.
    EXPECT_FALSE(ahead.take(a));
    EXPECT_EQ(budget.reserved(), 0);
}

TEST_F(WorkAheadTest, TheTurnWritesTheWorkOnlyWhenNothingItReadsDiffers)
{
    const std::string source = place("a.jpg", "edge/eo_Landscape_6.jpg");
    const struct {
        const char* changed;
        bool written;  // the work ahead, not a shrink of its own
    } cases[] = {
        {"", true},        {"early", false},    {"no early", false}, {"limit", false},
        {"target", false}, {"metadata", false}, {"touched", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.changed);
        WorkAhead ahead(1);
        ahead.begin(source, valuesOf(kNumbers));
        ASSERT_TRUE(done(ahead, source));
        std::optional<PreparedShrink> prepared = ahead.take(source);
        ASSERT_TRUE(prepared);
        // A mark in place of the encoding shows whether the turn wrote it.
        prepared->encoded = {'m', 'a', 'r', 'k'};
        if (std::string(c.changed) == "touched")
            fs::last_write_time(source, fs::last_write_time(source) + std::chrono::seconds(1));
        TurnSettings settings(c.changed);
        const std::string target = dir.file("klein.jpg");
        fs::remove(target);
        const test::OutputPlace out = test::outputPlaceOf(target);
        shrinkFile(source, out.folder, out.name, settings, &*prepared);
        EXPECT_EQ(prepared->used, c.written);
        if (c.written) {
            EXPECT_EQ(test::readBytes(target), prepared->encoded);
        } else {
            TurnSettings again(c.changed);
            EXPECT_EQ(test::readBytes(target), shrunkAtTurn(source, again));
        }
    }
}

}  // namespace
}  // namespace fotoschlank
