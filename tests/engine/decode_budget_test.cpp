#include "engine/decode_budget.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/fit_to_limit.h"
#include "engine/formats/jpeg_decode.h"
#include "runtime/errors.h"
#include "tests/engine/jpeg_bombs.h"

namespace fotoschlank {
namespace {

FrameShape shapeOf(const std::vector<std::uint8_t>& jpeg)
{
    return readFrameShape(jpeg.data(), jpeg.size());
}

// The cost of decoding to the default pixel limit of 1024, as the per-file
// shrink does it.
DecodeCost costWithinDefaultLimit(const FrameShape& frame)
{
    const auto reduction =
        storedSizeWithinLimit(1, static_cast<int>(frame.width), static_cast<int>(frame.height), 1024);
    return decodeCost(frame, reduction, frame.outputChannels == 1 ? 1 : 3, 16);
}

TEST(DecodeBudget_Bombs, EachIsRefusedAsAResourceFailure)
{
    // Progressive 4:4:4 and 4:2:0 took 4.2 and 2.1 GB, the greyscale frame
    // 17 s, before they were judged by their headers. (The bomb of empty
    // scans is refused only after 500 of them, some seconds: the scan test
    // below covers the limit on a small frame.)
    for (const auto& bomb : test::decompressionBombs()) {
        if (bomb.name.find("scans") != std::string::npos)
            continue;
        SCOPED_TRACE(bomb.name);
        try {
            decodeJpeg(bomb.bytes.data(), bomb.bytes.size(), [](int, int, int) {
                return std::optional<PictureSize>(PictureSize{1024, 1024});
            });
            ADD_FAILURE() << "decoded";
        } catch (const EOutOfResources& e) {
            EXPECT_STREQ(e.what(), "Systemressourcen erschöpft.");
        }
    }
}

TEST(DecodeBudget_Scans, MoreScansThanTheLimitAreRefusedFewerAreDecoded)
{
    const auto progressive = test::withFrameSize(test::tinyCjpegFile({"-progressive"}), 64, 48);
    const int realScans = 10;  // cjpeg's progressive script for colour
    struct Case {
        int added;
        bool refused;
    };
    for (const Case c : {Case{kMaxScans - realScans, false}, Case{kMaxScans - realScans + 1, true}, Case{2000, true}}) {
        SCOPED_TRACE(c.added);
        const auto jpeg = test::withEmptyScans(progressive, c.added);
        if (c.refused) {
            EXPECT_THROW(decodeJpeg(jpeg.data(), jpeg.size()), EOutOfResources);
        } else {
            const DecodedPhoto decoded = decodeJpeg(jpeg.data(), jpeg.size());
            EXPECT_EQ(decoded.picture.width(), 64);
            EXPECT_EQ(decoded.picture.height(), 48);
        }
    }
}

TEST(DecodeBudget_Scans, ScansOfALargeFrameMayWalkItsBlocksOnlySoOften)
{
    // 4096 x 4096 4:2:0: each empty scan of the luminance walks 262,144
    // blocks, so well below 500 scans the walked blocks pass kMinScanBlocks.
    const auto progressive = test::withFrameSize(test::tinyCjpegFile({"-progressive"}), 4096, 4096);
    const std::int64_t lumaBlocks = 512 * 512;
    const int withinWork = static_cast<int>(kMinScanBlocks / lumaBlocks) - 20;
    ASSERT_LT(withinWork + 10, kMaxScans);
    struct Case {
        int added;
        bool refused;
    };
    for (const Case c : {Case{withinWork, false}, Case{withinWork + 40, true}}) {
        SCOPED_TRACE(c.added);
        const auto jpeg = test::withEmptyScans(progressive, c.added);
        const ReductionPlan plan = [](int, int, int) { return std::optional<PictureSize>(PictureSize{256, 256}); };
        if (c.refused) {
            EXPECT_THROW(decodeJpeg(jpeg.data(), jpeg.size(), plan), EOutOfResources);
        } else {
            const DecodedPhoto decoded = decodeJpeg(jpeg.data(), jpeg.size(), plan);
            EXPECT_EQ(decoded.picture.width(), 256);
        }
    }
}

TEST(DecodeBudget_Header, A200MegapixelProgressivePhotoFitsTheBudget)
{
    // 16384 x 12288: a 200-megapixel camera's frame, 4:2:0 progressive.
    const FrameShape frame = shapeOf(test::withFrameSize(test::tinyCjpegFile({"-progressive"}), 16384, 12288));
    ASSERT_EQ(frame.components.size(), 3u);
    EXPECT_EQ(frame.components[0].h, 2);
    EXPECT_EQ(frame.components[0].v, 2);
    EXPECT_TRUE(frame.wholeImageCoefficients);

    const DecodeCost cost = costWithinDefaultLimit(frame);
    // 2 bytes per coefficient: luma at full size, two chroma planes at a quarter.
    EXPECT_EQ(cost.coefficients, 16384LL * 12288 * 3 / 2 * 2);
    EXPECT_LT(cost.total(), kDefaultDecodeBudget);
    EXPECT_NO_THROW(checkDecodeCost(frame, cost, kDefaultDecodeBudget));
}

TEST(DecodeBudget_Header, CoefficientsAsLibjpegWasMeasuredToTakeThem)
{
    // 26754 x 26754 progressive took 4.2 GB at 4:4:4 and 2.1 GB at 4:2:0.
    const auto c444 =
        costWithinDefaultLimit(
            shapeOf(test::withFrameSize(test::tinyCjpegFile({"-progressive", "-sample", "1x1"}), 26754, 26754)))
            .coefficients;
    const auto c420 =
        costWithinDefaultLimit(shapeOf(test::withFrameSize(test::tinyCjpegFile({"-progressive"}), 26754, 26754)))
            .coefficients;
    EXPECT_NEAR(double(c444), 4.2e9, 0.15e9);
    EXPECT_NEAR(double(c420), 2.1e9, 0.1e9);

    // A baseline file is decoded row by row: no whole-image buffer.
    const FrameShape baseline = shapeOf(test::withFrameSize(test::tinyCjpegFile({}), 26754, 26754));
    EXPECT_FALSE(baseline.wholeImageCoefficients);
    EXPECT_EQ(costWithinDefaultLimit(baseline).coefficients, 0);
}

TEST(DecodeBudget_Header, FramesAbove500MegapixelsAreRefusedEvenWhenCheap)
{
    const auto grey = test::tinyCjpegFile({"-grayscale"});
    const FrameShape below = shapeOf(test::withFrameSize(grey, 25000, 20000));  // exactly 500 MP
    const FrameShape above = shapeOf(test::withFrameSize(grey, 25000, 20001));
    EXPECT_NO_THROW(checkDecodeCost(below, costWithinDefaultLimit(below), kDefaultDecodeBudget));
    EXPECT_THROW(checkDecodeCost(above, costWithinDefaultLimit(above), kDefaultDecodeBudget), EOutOfResources);
}

TEST(DecodeBudget_Header, FullSizeBitmapCountsWhenNotReduced)
{
    // 12000 x 10000 baseline colour: 360 MB as a bitmap, a few MB when
    // reduced while decoding.
    const FrameShape frame = shapeOf(test::withFrameSize(test::tinyCjpegFile({}), 12000, 10000));
    EXPECT_GE(decodeCost(frame, std::nullopt, 3, 16).picture, 12000LL * 10000 * 3);
    EXPECT_LT(costWithinDefaultLimit(frame).total(), 20'000'000);
    EXPECT_THROW(checkDecodeCost(frame, decodeCost(frame, std::nullopt, 3, 16), 300'000'000), EOutOfResources);
}

TEST(DecodeBudget_Header, TheReducersColumnSumsSpanTheSourceWidth)
{
    // A wide frame reduced to a narrow picture: the reducer sums the columns
    // of the whole source row, in 32 bits per sample, two rows of them.
    const FrameShape frame = shapeOf(test::withFrameSize(test::tinyCjpegFile({}), 20000, 1000));
    for (const int channels : {1, 3}) {
        SCOPED_TRACE(channels);
        const DecodeCost cost = decodeCost(frame, PictureSize{100, 5}, channels, 16);
        const std::int64_t strip = 20000LL * 16 * channels;
        const std::int64_t columnSums = 2 * 20000LL * channels * 4;
        EXPECT_GE(cost.picture, strip + columnSums);
    }
}

// Waits until `budget` has `count` reservations waiting; they are blocked then.
void untilWaiting(const DecodeBudget& budget, int count)
{
    while (budget.waiting() < count)
        std::this_thread::yield();
}

TEST(DecodeBudget_Total, OneGibibyteButAtMostHalfOfTheMemoryAndOfTheAddressSpace)
{
    constexpr std::int64_t MiB = std::int64_t{1} << 20;
    constexpr std::int64_t GiB = std::int64_t{1} << 30;
    struct Case {
        std::int64_t physical;      // 0: the system does not say
        std::int64_t addressSpace;  // 0: not limited
        std::int64_t budget;
    };
    const Case cases[] = {
        {0, 0, GiB},                        // nothing to go by
        {16 * GiB, 0, GiB},                 // a usual machine
        {GiB, 0, 512 * MiB},                // a small one
        {16 * GiB, 1000 * MiB, 500 * MiB},  // ulimit -v 1024000
        {16 * GiB, 4 * GiB, GiB},           // a limit far above the budget
        {16 * GiB, 2 * GiB, GiB},           // just at it
        {GiB, 600 * MiB, 300 * MiB},        // both lower: the lower counts
        {600 * MiB, GiB, 300 * MiB},        // the other way round
        {0, 200 * MiB, 100 * MiB},          // the memory unknown
        {16 * GiB, 1, 0},                   // absurdly low: nothing can be decoded
        {GiB << 30, GiB << 30, GiB},        // far beyond any machine
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.physical) + " bytes of memory, " + std::to_string(c.addressSpace) +
                     " of address space");
        EXPECT_EQ(decodeMemoryBudget(c.physical, c.addressSpace), c.budget);
    }
}

TEST(DecodeBudget_Shared, AReservationThatDoesNotFitWaitsUntilThereIsRoom)
{
    DecodeBudget budget(1000);
    auto first = std::make_optional(budget.reserve(600));
    std::atomic<bool> reserved{false};
    std::thread second([&] {
        const auto reservation = budget.reserve(600);
        reserved = true;
        EXPECT_EQ(budget.reserved(), 600);
    });
    untilWaiting(budget, 1);
    EXPECT_FALSE(reserved);
    EXPECT_EQ(budget.reserved(), 600);
    first.reset();
    second.join();
    EXPECT_TRUE(reserved);
    EXPECT_EQ(budget.reserved(), 0);
    EXPECT_EQ(budget.waiting(), 0);
}

TEST(DecodeBudget_Shared, MoreThanTheWholeBudgetIsRefusedAtOnce)
{
    DecodeBudget budget(1000);
    const auto held = budget.reserve(1000);
    EXPECT_THROW(budget.reserve(1001), EOutOfResources);
    EXPECT_EQ(budget.waiting(), 0);
    EXPECT_EQ(budget.reserved(), 1000);
}

TEST(DecodeBudget_Shared, TurnsComeInTheOrderAsked)
{
    // A small reservation that would fit waits behind a large one asked for
    // earlier, so that the large one is not starved.
    DecodeBudget budget(1000);
    auto held = std::make_optional(budget.reserve(900));
    std::mutex mutex;
    std::vector<std::string> order;
    const auto note = [&](const char* what) {
        const std::lock_guard lock(mutex);
        order.push_back(what);
    };
    std::thread large([&] {
        const auto r = budget.reserve(1000);
        note("large");
    });
    untilWaiting(budget, 1);
    std::thread small([&] {
        const auto r = budget.reserve(50);
        note("small");
    });
    untilWaiting(budget, 2);
    held.reset();
    large.join();
    small.join();
    EXPECT_EQ(order, (std::vector<std::string>{"large", "small"}));
}

TEST(DecodeBudget_Shared, ADecodeReservesItsCostFromTheGivenBudget)
{
    const auto jpeg = test::withFrameSize(test::tinyCjpegFile({"-progressive"}), 2048, 1536);
    const FrameShape frame = shapeOf(jpeg);
    const ReductionPlan plan = [](int, int, int) { return std::optional<PictureSize>(PictureSize{256, 192}); };
    const std::int64_t cost = decodeCost(frame, PictureSize{256, 192}, 3, kDecodeStripRows).total();

    DecodeBudget budget(cost + 1000);
    auto others = std::make_optional(budget.reserve(2000));  // the rest of the run
    std::atomic<bool> decoded{false};
    std::thread decode([&] {
        const DecodedPhoto d = decodeJpeg(jpeg.data(), jpeg.size(), plan, budget);
        decoded = d.picture.width() == 256;
    });
    untilWaiting(budget, 1);
    EXPECT_FALSE(decoded);
    others.reset();
    decode.join();
    EXPECT_TRUE(decoded);
    EXPECT_EQ(budget.reserved(), 0);
    // On its own the budget of a run is that of the machine.
    EXPECT_EQ(DecodeBudget::shared().total(), decodeMemoryBudget());
}

}  // namespace
}  // namespace fotoschlank
