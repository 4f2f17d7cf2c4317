// Decompression bombs made at test time from tiny cjpeg files: a few hundred
// bytes whose headers promise far more than their data hold. Only the
// generator is kept; the bombs themselves are never stored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fotoschlank::test {

// A small grey-gradient picture encoded by cjpeg with the given options
// (e.g. {"-progressive", "-sample", "1x1"} or {"-grayscale"}).
std::vector<std::uint8_t> tinyCjpegFile(const std::vector<std::string>& cjpegOptions);

// The same bytes with the frame header's size replaced (SOF0..SOF15).
std::vector<std::uint8_t> withFrameSize(std::vector<std::uint8_t> jpeg, int width, int height);

// The same bytes with `count` scans added before the end: copies of the
// last scan header with no data, as a progressive file may hold any number.
std::vector<std::uint8_t> withEmptyScans(std::vector<std::uint8_t> jpeg, int count);

// The same bytes grown to `size` with comment segments after the start marker.
std::vector<std::uint8_t> paddedTo(std::vector<std::uint8_t> jpeg, std::size_t size);

struct Bomb {
    std::string name;  // a file name, e.g. "progressive-444-26754.jpg"
    std::vector<std::uint8_t> bytes;
};

// The same bytes with the first component selector of the second scan
// header pointing at no component: libjpeg has set up the whole frame's
// buffers when it meets that error.
std::vector<std::uint8_t> withBrokenSecondScan(std::vector<std::uint8_t> jpeg);

// The worst frame the limits let through: 200 megapixels (16384 x 12288)
// progressive 4:2:0, whose coefficients take 600 MB, more than half of the
// decode budget. With `emptyScans` scans added it is refused after some of
// them; 210 kB, as the bombs below.
std::vector<std::uint8_t> withinLimitsBomb(int emptyScans);

// The bombs of the resource tests, each 210 kB (mostly comments, so that
// the default size target does not let them be copied): progressive
// 4:4:4 and 4:2:0 at 26754 x 26754, 8192 x 8192 progressive with 21,000
// empty scans, a 46340 x 46340 greyscale baseline frame.
std::vector<Bomb> decompressionBombs();

}  // namespace fotoschlank::test
