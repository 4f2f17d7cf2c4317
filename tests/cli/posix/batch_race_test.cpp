// The built fotoschlank-batch copying a source that another program rewrites
// in place at the same length meanwhile, a hundred times for each way of
// writing: no output may be a mix of old and new bytes. A copy is whole and
// of one content, or the file fails because it changed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/cli/batch_tool_fixture.h"
#include "tests/cli/tool_runner.h"
#include "tests/support/bindfs_view.h"
#include "tests/support/test_support.h"

namespace fotoschlank::test {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kSize = 4 << 20;  // 4 MB, copied at a target of 5000 kB

// Rewrites the whole file with one byte value after the other until it
// goes: opening it for each rewrite or once for all, in chunks of 64 KiB
// back to back or in one call each with a pause after it. A single call
// stamps the file's times when it starts, so a copy begun during it sees no
// later change of them.
class InPlaceWriter {
public:
    struct Way {
        const char* name;
        bool openEachTime;
        bool oneCall;
    };

    InPlaceWriter(const std::string& path, Way way)
        : thread_([path, way](std::stop_token stop) {
              std::vector<std::uint8_t> bytes(way.oneCall ? kSize : std::size_t{64} << 10);
              int fd = way.openEachTime ? -1 : ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
              for (std::uint8_t value = 'B'; !stop.stop_requested(); value = value == 'B' ? 'C' : 'B') {
                  if (way.openEachTime)
                      fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
                  std::fill(bytes.begin(), bytes.end(), value);
                  for (std::size_t at = 0; at < kSize && fd >= 0; at += bytes.size())
                      if (::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(at)) < 0)
                          break;
                  if (way.openEachTime && fd >= 0)
                      ::close(fd);
                  if (way.oneCall)
                      std::this_thread::sleep_for(std::chrono::milliseconds(2));
              }
              if (!way.openEachTime && fd >= 0)
                  ::close(fd);
          })
    {}

private:
    std::jthread thread_;
};

bool ofOneValue(const std::string& bytes)
{
    return bytes.find_first_not_of(bytes.front()) == std::string::npos;
}

TEST(BatchRace, ASourceRewrittenWhileItIsCopiedIsNeverCopiedTorn)
{
    const std::string changed = "hat sich während des Kopierens geändert";
    const std::string inUse = "Die Datei wird von einem anderen Prozess verwendet";
    const InPlaceWriter::Way ways[] = {
        {"opened for each rewrite, in chunks", true, false},
        {"kept open, in chunks", false, false},
        {"opened for each rewrite, one call and a pause", true, true},
        {"kept open, one call and a pause", false, true},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        std::map<std::string, int> outcomes;
        for (int run = 0; run < 100; ++run) {
            const TempFolder folder;
            const fs::path source = folder.path() / "foto.jpg";
            writeFile(source, std::string(kSize, 'A'));
            ToolRun result;
            {
                const InPlaceWriter writer(source.string(), way);
                result = runProgram(kTool, {"--kb", "5000", folder.path().string()});
            }
            const fs::path output = folder.path() / "Komprimiert" / "klein_foto.jpg";
            if (result.out == "foto.jpg\tkopiert\t-\t" + std::to_string(kSize) + "\t-\n") {
                const std::string copy = readFile(output);
                ++outcomes[copy.size() == kSize && ofOneValue(copy) ? "whole" : "torn"];
            } else if (result.out.find(changed) != std::string::npos || result.out.find(inUse) != std::string::npos) {
                ++outcomes[result.out.find(changed) != std::string::npos ? "changed" : "in use"];
                EXPECT_FALSE(fs::exists(output));
            } else {
                ADD_FAILURE() << result.out << result.err;
            }
        }
        std::string tally;
        for (const auto& [outcome, count] : outcomes)
            tally += " " + outcome + " " + std::to_string(count);
        EXPECT_EQ(outcomes["torn"], 0) << tally;
        std::printf("%s:%s\n", way.name, tally.c_str());  // the measurement, for the record
    }
}

// Through a FUSE view no lease guards the reading (it would be held on the
// view's file, which sees no writers of the folder behind it). A rewrite in
// place that pauses halfway for a second leaves the same mixture in both
// readings of the copy; that the file was written a moment before shows it.
TEST(BatchRace, ASourceRewrittenWithAPauseIsNeverCopiedTornWithoutALease)
{
    const TempFolder folder;
    const fs::path behind = folder.path() / "Quelle", view = folder.path() / "Ansicht";
    fs::create_directory(behind);
    fs::create_directory(view);
    const fs::path source = behind / "foto.jpg";
    writeFile(source, std::string(kSize, 'A'));
    const BindfsView mount(behind.string(), view.string());
    if (!mount.mounted())
        GTEST_SKIP() << "bindfs or FUSE is missing";
    const std::string changed = "hat sich während des Kopierens geändert";
    for (char value : {'B', 'C', 'D'}) {
        SCOPED_TRACE(value);
        const std::string half(kSize / 2, value);
        const int fd = ::open(source.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, half.data(), half.size(), 0), static_cast<ssize_t>(half.size()));
        ToolRun result;
        {
            const std::jthread secondHalf([&] {
                std::this_thread::sleep_for(std::chrono::seconds(1));
                (void)!::pwrite(fd, half.data(), half.size(), static_cast<off_t>(half.size()));
            });
            result = runProgram(kTool, {"--kb", "5000", view.string()});
        }
        ::close(fd);
        if (result.out == "foto.jpg\tkopiert\t-\t" + std::to_string(kSize) + "\t-\n") {
            const std::string copy = readFile(view / "Komprimiert" / "klein_foto.jpg");
            EXPECT_TRUE(copy.size() == kSize && ofOneValue(copy)) << "torn";
        } else {
            EXPECT_NE(result.out.find(changed), std::string::npos) << result.out << result.err;
        }
        fs::remove_all(view / "Komprimiert");
    }
}

}  // namespace
}  // namespace fotoschlank::test
