/*
 * Runs exiftool on one file and turns its listing into a map, skipping lines that do not look like
 * a tag; a failed run marks the calling test as failed but still returns whatever was printed.
 */
#include "tests/cli/exiftool_tags.h"

#include <sstream>

#include <gtest/gtest.h>

#include "tests/cli/tool_runner.h"

namespace fotoschlank::test {

std::map<std::string, std::string> exiftoolTags(const std::filesystem::path& file)
{
    const ToolRun run = runProgram("/usr/bin/exiftool", {"-a", "-G1", "-s", "-n", "-q", "-q", file.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::map<std::string, std::string> tags;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) {
        // "[IFD0]          Make                            : Apple"
        const auto close = line.find(']');
        const auto colon = line.find(" : ");
        if (line.empty() || line[0] != '[' || close == std::string::npos || colon == std::string::npos)
            continue;
        std::istringstream name(line.substr(close + 1, colon - close - 1));
        std::string tag;
        name >> tag;
        // -a lists repeated tags too; of several with the same group and name the last one stays.
        tags[line.substr(1, close - 1) + ":" + tag] = line.substr(colon + 3);
    }
    return tags;
}

}  // namespace fotoschlank::test
