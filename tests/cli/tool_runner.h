// Running a program as the tests' user would from a shell: arguments, working
// folder, and its exit code, stdout and stderr captured.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace fotoschlank::test {

struct ToolRun {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
    long peakMemoryKb = 0;  // the largest resident set the program had
};

ToolRun runProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::filesystem::path& workingFolder = {});

std::string readFile(const std::filesystem::path& file);

// The tab-separated fields of one line of the tool's report.
std::vector<std::string> fields(const std::string& line);
void writeFile(const std::filesystem::path& file, const std::string& bytes);

}  // namespace fotoschlank::test
