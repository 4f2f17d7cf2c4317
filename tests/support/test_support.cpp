/*
 * Locates test data, reads and writes whole files, and handles simple PNM images: readPnm parses
 * what readBytes returns, and writePpm builds a buffer for writeBytes. The SIMD overrides are
 * removed while the globals of this unit are initialised, so programs started after that do not
 * inherit them. A file that cannot be opened for reading throws instead of giving empty bytes.
 */
#include "tests/support/test_support.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/picture.h"
#include "tests/support/system_support.h"

namespace fotoschlank::test {

namespace {

// libjpeg-turbo's float DCT rounds differently with and without SIMD; the
// oracles run in this process's environment, so no override may leak in.
const bool simdOverridesCleared = withoutSimdOverrides();

}  // namespace

std::string testdata(const std::string& relative)
{
    (void)simdOverridesCleared;
    return std::string(FOTOSCHLANK_TESTDATA) + "/" + relative;
}

std::vector<std::uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(fsPath(path), std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(fsPath(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

Pnm readPnm(const std::string& path)
{
    const auto bytes = readBytes(path);
    std::size_t pos = 0;
    // Returns the next word of the header, after skipping blanks and comments that run from '#' to
    // the end of the line. At the end of the data the word is empty, which std::stoi rejects with
    // an exception.
    auto token = [&] {
        while (pos < bytes.size()) {
            if (bytes[pos] == '#') {
                while (pos < bytes.size() && bytes[pos] != '\n')
                    ++pos;
            } else if (std::isspace(bytes[pos])) {
                ++pos;
            } else {
                break;
            }
        }
        std::string t;
        while (pos < bytes.size() && !std::isspace(bytes[pos]))
            t += static_cast<char>(bytes[pos++]);
        return t;
    };
    Pnm pnm;
    const std::string magic = token();
    if (magic != "P5" && magic != "P6")
        throw std::runtime_error("not a binary PNM: " + path);
    pnm.channels = magic == "P5" ? 1 : 3;
    pnm.width = std::stoi(token());
    pnm.height = std::stoi(token());
    if (std::stoi(token()) != 255)
        throw std::runtime_error("not 8-bit PNM: " + path);
    ++pos;  // the single blank after maxval
    pnm.samples.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos), bytes.end());
    // The count must match exactly, so surplus bytes are refused as well as missing ones: a P6
    // picture of 4 by 2 needs 4 * 2 * 3 = 24 samples.
    if (pnm.samples.size() != std::size_t(pnm.width) * pnm.height * pnm.channels)
        throw std::runtime_error("short PNM: " + path);
    return pnm;
}

void writePpm(const std::string& path, int width, int height, const std::uint8_t* rgb)
{
    // For 2 by 1 pixels the header is "P6", "2 1" and "255" on three lines, 11 bytes, followed by
    // 6 sample bytes.
    const std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    std::vector<std::uint8_t> bytes(header.begin(), header.end());
    bytes.insert(bytes.end(), rgb, rgb + std::size_t(width) * height * 3);
    writeBytes(path, bytes);
}

// Both loops take their limits from `a`, so `b` must have at least as many rows and bytes per row.
// If one byte of 12 differs by 6, the result is 0.5.
double meanDifference(const Picture& a, const Picture& b)
{
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (std::size_t i = 0; i < a.stride(); ++i)
            total += std::abs(int(a.row(y)[i]) - int(b.row(y)[i]));
    return total / (double(a.stride()) * a.height());
}

}  // namespace fotoschlank::test
