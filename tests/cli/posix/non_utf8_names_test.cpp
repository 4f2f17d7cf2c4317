// Names that are not UTF-8 (Latin-1 bytes, as old cameras and zip archives
// write them) are listed, shrunk and reported like any other name.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/tool_runner.h"

namespace fotoschlank::test {
namespace {

namespace fs = std::filesystem;

TEST(BatchToolNames, NamesThatAreNotUtf8AreProcessedWithTheirBytes)
{
    const fs::path data = FOTOSCHLANK_TESTDATA;
    const TempFolder folder;
    const std::string munich = "M\xfcnchen.jpg";                              // Latin-1 "München.jpg"
    const std::string cafe = "caf\xe9.JPG";                                   // Latin-1 "café.JPG"
    fs::copy_file(data / "edge/eo_Landscape_1.jpg", folder.path() / munich);  // 347 kB: re-encoded
    fs::copy_file(data / "edge/ljt_testorig.jpg", folder.path() / cafe);      // 5770 bytes: copied

    const auto result = runProgram(FOTOSCHLANK_BATCH, {"--jobs", "1", folder.path().string()});
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;

    // One line per file, the name's bytes as they are: the line is for scripts.
    std::vector<std::string> names;
    std::istringstream out(result.out);
    for (std::string line; std::getline(out, line);)
        names.push_back(line.substr(0, line.find('\t')));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{munich, cafe})) << result.out;  // byte order: 'M' < 'c'

    const fs::path target = folder.path() / "Komprimiert";
    ASSERT_TRUE(fs::exists(target / ("klein_" + munich))) << result.out;
    EXPECT_LT(fs::file_size(target / ("klein_" + munich)), 200000u);
    EXPECT_EQ(readFile(target / ("klein_" + cafe)), readFile(folder.path() / cafe));
    EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace fotoschlank::test
