// Running a program as the tests' user would from a shell: arguments, working
// folder, and its exit code, stdout and stderr captured. On Windows the
// arguments are UTF-8 and reach the program as its wide command line.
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

// Makes an entry hidden as this system's file managers see it: a name
// starting with "." is already hidden on POSIX systems; on Windows it gets
// the hidden attribute.
void hide(const std::filesystem::path& entry);
void writeFile(const std::filesystem::path& file, const std::string& bytes);

// The lines of a report, each without its "\n"; a last line without one is
// left out, as it is incomplete.
std::vector<std::string> linesOf(const std::string& text);

// The closing line's end for a report's outputs: "; Ausgaben zusammen 1,7 MB"
// with the BYTES of every line that names one, in tenths of 1000 x 1000
// bytes rounded up.
std::string outputsTotalOf(const std::string& report);

}  // namespace fotoschlank::test
