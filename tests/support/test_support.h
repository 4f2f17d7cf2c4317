// Helpers shared by the tests without widgets: test data, files, running the
// libjpeg-turbo command-line tools, reading their PNM output.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace fotoschlank {
class Picture;
}

namespace fotoschlank::test {

// The message of the E that f throws; "no exception" when it throws none,
// and "other exception: ..." for any other exception.
template <typename E, typename F>
std::string messageOf(F&& f)
{
    try {
        f();
    } catch (const E& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("other exception: ") + e.what();
    }
    return "no exception";
}

std::string testdata(const std::string& relative);

std::vector<std::uint8_t> readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
bool exists(const std::string& path);         // without following a final link
std::string sha256(const std::string& path);  // via sha256sum

// Runs a program (no shell) with stdout sent to `stdoutFile`; returns its exit status.
int run(const std::vector<std::string>& argv, const std::string& stdoutFile);

struct Pnm {
    int width = 0;
    int height = 0;
    int channels = 0;  // 1 for P5, 3 for P6
    std::vector<std::uint8_t> samples;
};
Pnm readPnm(const std::string& path);
void writePpm(const std::string& path, int width, int height, const std::uint8_t* rgb);

// Mean absolute sample difference of two pictures of the same size and format.
double meanDifference(const Picture& a, const Picture& b);

}  // namespace fotoschlank::test
