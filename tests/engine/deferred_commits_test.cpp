// The threads that put outputs in place, on both systems: every output
// handed over arrives, whatever the threads and the files allowed open, and
// the commits end (also with work left) without a wake-up going missing.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/atomic_file.h"
#include "tests/support/test_support.h"

namespace fotoschlank {
namespace {

// Only written and compared here, not decoded, so a few bytes between a JPEG's start and end
// markers will do.
const std::vector<std::uint8_t> kBytes = {0xFF, 0xD8, 1, 2, 3, 0xFF, 0xD9};
const platform::FilePermissions kUsualPermissions{0644};

std::vector<std::string> namesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(test::pathText(entry.path().filename()));
    // Directory order is unspecified. Since everything in the folder is listed, a leftover
    // temporary file would fail the comparison too.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DeferredCommits_Threads, EveryOutputArrivesWhetherWaitedForOrLeftToTheEnd)
{
    struct Case {
        unsigned threads;
        std::size_t mostOpen;
        bool waitForEach;
    };
    // Covers one thread and several, with fewer files allowed open than threads, as many, and
    // more.
    for (const Case c : {Case{1, 1, true}, Case{2, 1, false}, Case{2, 6, true}, Case{4, 3, false}}) {
        SCOPED_TRACE(std::to_string(c.threads) + " threads, " + std::to_string(c.mostOpen) + " open, " +
                     (c.waitForEach ? "waited for" : "left to the end"));
        test::TempFolder dir;
        auto folder = OutputFolder::open(test::pathText(dir.path()));
        ASSERT_TRUE(folder);
        std::vector<std::string> written;
        {
            // Declared after the folder and in a block of its own, so the commits end before the
            // folder is read and before it is closed.
            DeferredCommits commits(c.threads, c.mostOpen);
            folder->deferCommitsTo(commits);
            for (int i = 0; i < 30; ++i) {
                const std::string name = "klein_" + std::to_string(100 + i) + ".jpg";
                writeFileAtomically(*folder, name, kBytes.data(), kBytes.size(), kUsualPermissions);
                written.push_back(name);
                // At i = 2, 5 and so on up to 29, this waits for the output before the newest: at
                // i = 2 for klein_101.jpg, while klein_102.jpg may still be under way.
                if (c.waitForEach && i % 3 == 2) {
                    EXPECT_NO_THROW(commits.waitFor(written[written.size() - 2])) << name;
                }
            }
        }
        std::sort(written.begin(), written.end());
        EXPECT_EQ(namesIn(dir.path()), written);
        for (const std::string& name : written)
            EXPECT_EQ(test::readBytes(dir.file(name)), kBytes) << name;
    }
}

}  // namespace
}  // namespace fotoschlank
