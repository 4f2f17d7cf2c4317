// The quality search against the step-by-step walk on the pictures of every
// test file, as the per-file shrink encodes them, at targets around each
// picture's own sizes: the same quality and the same bytes everywhere.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/jpeg_encode.h"
#include "engine/quality_search.h"
#include "engine/shrink_stages.h"
#include "runtime/errors.h"
#include "tests/support/test_support.h"

namespace fotoschlank {
namespace {

// Encodes each quality once; both searches get copies of the same bytes.
class RememberingEncoder {
public:
    explicit RememberingEncoder(const Picture& picture) : picture_(picture) {}

    const std::vector<std::uint8_t>& at(int quality)
    {
        auto it = encodings_.find(quality);
        if (it == encodings_.end()) {
            it = encodings_.emplace(quality, std::vector<std::uint8_t>()).first;
            encodeJpeg(picture_, quality, it->second);
        }
        return it->second;
    }

private:
    const Picture& picture_;
    std::map<int, std::vector<std::uint8_t>> encodings_;
};

// The upright picture within 1024 pixels, or nothing for a file that does not
// decode.
std::optional<Picture> pictureOf(const std::filesystem::path& file)
{
    try {
        const SourceBytes source = readSource(file.string());
        return uprightWithinLimit(decodeSource(source.bytes, 1024), source.bytes, 1024).picture;
    } catch (const Error&) {
        return std::nullopt;
    }
}

TEST(QualitySearch_Fixtures, EveryTestPictureEndsWhereTheWalkEnds)
{
    int pictures = 0;
    std::size_t fastTrials = 0;
    std::size_t walkedTrials = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(test::testdata(""))) {
        if (!entry.is_regular_file())
            continue;
        const std::optional<Picture> picture = pictureOf(entry.path());
        if (!picture || picture->width() == 0 || picture->height() == 0)
            continue;
        ++pictures;
        RememberingEncoder encoder(*picture);
        const auto top = std::int64_t(encoder.at(100).size());
        const auto bottom = std::int64_t(encoder.at(1).size());
        // The first trial fitting or equal to the target, targets from
        // just below the top down to the smallest size and below it.
        const std::int64_t targets[] = {top + 1, top,      top * 9 / 10, top / 2, top / 3,
                                        top / 5, top / 10, bottom + 1,   bottom,  1};
        for (const std::int64_t target : targets) {
            SCOPED_TRACE(entry.path().string() + " at " + std::to_string(target));
            std::vector<std::uint8_t> bytes;
            const SearchResult fast = searchQuality(
                target, [&](int q, std::vector<std::uint8_t>& out) { out = encoder.at(q); }, bytes);
            const SearchResult walked =
                searchQualityStepByStep(target, [&](int q) { return std::uint64_t(encoder.at(q).size()); });
            ASSERT_EQ(fast.quality, walked.quality);
            ASSERT_EQ(bytes, encoder.at(walked.quality));
            EXPECT_LE(fast.trials.size(), walked.trials.size() + 2);
            fastTrials += fast.trials.size();
            walkedTrials += walked.trials.size();
        }
    }
    EXPECT_GT(pictures, 50);
    // Not a duration: the encodings saved over all of them.
    EXPECT_LT(fastTrials, walkedTrials * 9 / 10) << fastTrials << " against " << walkedTrials;
}

}  // namespace
}  // namespace fotoschlank
