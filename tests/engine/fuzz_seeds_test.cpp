// The seed lists of the fuzz targets: every file named exists, the fast
// targets' seeds lie within the frame size those targets accept (a seed they
// skip teaches them nothing), and together they reach the decoder's kinds of
// frame.
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/formats/heic_decode.h"
#include "engine/formats/jpeg_decode.h"
#include "runtime/errors.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/test_support.h"

namespace fotoschlank {
namespace {

// Skips empty lines and those starting with #. A list that cannot be opened is reported here and
// comes back empty, so the minimum counts in the tests stop there as well.
std::vector<std::string> seedList(const std::string& name)
{
    std::ifstream in(test::testdata("fuzz-seeds/" + name));
    EXPECT_TRUE(in) << name;
    std::vector<std::string> paths;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.front() != '#')
            paths.push_back(line);
    }
    return paths;
}

TEST(FuzzSeeds_Fast, EveryFrameIsWithinTheCapAndTheKindsAreCovered)
{
    const auto paths = seedList("fast.txt");
    ASSERT_GE(paths.size(), 20u);
    std::set<std::size_t> componentCounts;
    int progressive = 0, headerErrors = 0;
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(test::exists(test::testdata(path)));
        const auto bytes = test::readBytes(test::testdata(path));
        EXPECT_LE(bytes.size(), 16384u) << "longer than the fast targets' inputs";
        try {
            // Throws for a header it refuses, so the checks behind it apply to readable frames
            // only; a refused seed is merely counted.
            const FrameShape shape = readFrameShape(bytes.data(), bytes.size());
            EXPECT_LE(shape.width * shape.height, fuzz::kMaxPixels);
            componentCounts.insert(shape.components.size());
            progressive += shape.wholeImageCoefficients ? 1 : 0;
        } catch (const Error&) {
            ++headerErrors;  // broken headers are seeds too
        }
    }
    // Compares the whole set: losing the last seed with four components fails, and so does a seed
    // with two.
    EXPECT_EQ(componentCounts, (std::set<std::size_t>{1, 3, 4}));
    EXPECT_GE(progressive, 3);
    EXPECT_GE(headerErrors, 3);
}

TEST(FuzzSeeds_Large, EveryFrameLiesAboveTheFastCapOrItsHeaderIsBroken)
{
    const auto paths = seedList("large-frames.txt");
    // Without a minimum an empty list would pass, as the loop would check nothing.
    ASSERT_GE(paths.size(), 5u);
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(test::exists(test::testdata(path)));
        const auto bytes = test::readBytes(test::testdata(path));
        try {
            const FrameShape shape = readFrameShape(bytes.data(), bytes.size());
            // The exact counterpart of the fast list's condition: a frame of just kMaxPixels
            // belongs there, one pixel more belongs here.
            EXPECT_GT(shape.width * shape.height, fuzz::kMaxPixels) << "a seed of the fast targets";
        } catch (const Error&) {
            // A header the decoder refuses: a large frame's header, mutated.
        }
    }
}

TEST(FuzzSeeds_Heic, EverySeedFitsTheInputsAndBothOutcomesAreCovered)
{
    const auto paths = seedList("heic.txt");
    ASSERT_GE(paths.size(), 6u);
    int decoded = 0, refused = 0;
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(test::exists(test::testdata(path)));
        const auto bytes = test::readBytes(test::testdata(path));
        EXPECT_LE(bytes.size(), 65536u) << "longer than heic_fuzzer's inputs";
        try {
            // The picture is thrown away, as only the outcome counts. An exception that is not an
            // Error is not caught and fails the test.
            decodeHeic(bytes.data(), bytes.size());
            ++decoded;
        } catch (const Error&) {
            ++refused;
        }
    }
    // Both minimums are needed: a list whose seeds all decode would never lead into a refusal, and
    // one of refused files would never reach the pixels.
    EXPECT_GE(decoded, 5);
    EXPECT_GE(refused, 2);
}

}  // namespace
}  // namespace fotoschlank
