/*
 * Encodes a 16 x 16 gradient with cjpeg and then edits the resulting bytes. The editing functions
 * take their vector by value and return the changed copy, so they nest. Those that patch a header
 * or add scans find their place through one shared marker walk and throw if it is missing. Padding
 * goes outermost, because it measures the bytes that are already there.
 */
#include "tests/engine/jpeg_bombs.h"

#include <algorithm>
#include <stdexcept>

#include "tests/support/temp_folder.h"
#include "tests/support/test_support.h"

namespace fotoschlank::test {

namespace {

// Big-endian length at `at` + 2. It counts its own two bytes but not the marker, and at() throws
// if the segment is cut off.
int segmentLength(const std::vector<std::uint8_t>& j, std::size_t at)
{
    return (j.at(at + 2) << 8) | j.at(at + 3);
}

// Markers without a length field. EOI has none either, but the walk returns before it asks about
// that one.
bool isStandalone(std::uint8_t marker)
{
    return marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// Position of the first byte after a scan's entropy-coded data.
std::size_t endOfEntropyData(const std::vector<std::uint8_t>& j, std::size_t from)
{
    std::size_t i = from;
    while (i + 1 < j.size()) {
        // FF 00 is a stuffed data byte and FF D0 to FF D7 are restart markers, so both still
        // belong to the scan.
        if (j[i] == 0xFF && j[i + 1] != 0x00 && !(j[i + 1] >= 0xD0 && j[i + 1] <= 0xD7))
            return i;
        ++i;
    }
    throw std::runtime_error("JPEG without an end marker");
}

// Walks the marker segments and calls visit(position, marker) for each,
// up to and including EOI.
template <typename Visit>
void forEachMarker(const std::vector<std::uint8_t>& j, Visit visit)
{
    // Starts behind the two bytes of SOI, which are taken for granted.
    std::size_t i = 2;
    while (i + 1 < j.size()) {
        if (j[i] != 0xFF)
            throw std::runtime_error("JPEG marker expected");
        const std::uint8_t marker = j[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        // The visitor ends the walk early by returning false. EOI is visited before the walk stops
        // there.
        if (!visit(i, marker) || marker == 0xD9)
            return;
        if (isStandalone(marker)) {
            i += 2;
            continue;
        }
        const std::size_t next = i + 2 + std::size_t(segmentLength(j, i));
        // The length of an SOS covers its header alone, so the data behind it must be searched for
        // the next marker.
        i = marker == 0xDA ? endOfEntropyData(j, next) : next;
    }
}

bool isFrameHeader(std::uint8_t marker)
{
    // C4 (Huffman tables), C8 (reserved) and CC (arithmetic conditioning) lie in the SOF range but
    // are no frame headers.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

std::vector<std::uint8_t> tinyCjpegFile(const std::vector<std::string>& cjpegOptions)
{
    constexpr int side = 16;
    std::vector<std::uint8_t> rgb(side * side * 3);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            std::uint8_t* p = &rgb[std::size_t(y * side + x) * 3];
            p[0] = static_cast<std::uint8_t>(x * 16);
            p[1] = static_cast<std::uint8_t>(y * 16);
            p[2] = static_cast<std::uint8_t>((x + y) * 8);
        }
    }
    TempFolder dir;
    const std::string ppm = dir.file("tiny.ppm");
    const std::string jpg = dir.file("tiny.jpg");
    writePpm(ppm, side, side, rgb.data());
    std::vector<std::string> argv{"cjpeg"};
    argv.insert(argv.end(), cjpegOptions.begin(), cjpegOptions.end());
    argv.push_back(ppm);
    if (run(argv, jpg) != 0)
        throw std::runtime_error("cjpeg failed");
    return readBytes(jpg);
}

std::vector<std::uint8_t> withFrameSize(std::vector<std::uint8_t> jpeg, int width, int height)
{
    bool patched = false;
    forEachMarker(jpeg, [&](std::size_t at, std::uint8_t marker) {
        if (!isFrameHeader(marker))
            return true;
        // Behind marker, length and the precision byte come height and then width, high byte
        // first: 26754 becomes 68 82. Overwriting in place keeps the positions of the running walk
        // valid.
        jpeg.at(at + 5) = static_cast<std::uint8_t>(height >> 8);
        jpeg.at(at + 6) = static_cast<std::uint8_t>(height);
        jpeg.at(at + 7) = static_cast<std::uint8_t>(width >> 8);
        jpeg.at(at + 8) = static_cast<std::uint8_t>(width);
        patched = true;
        return false;
    });
    if (!patched)
        throw std::runtime_error("JPEG without a frame header");
    return jpeg;
}

std::vector<std::uint8_t> withEmptyScans(std::vector<std::uint8_t> jpeg, int count)
{
    // 0 can mean "not found", as the walk never reports a position below 2.
    std::size_t lastScan = 0;
    std::size_t end = 0;
    forEachMarker(jpeg, [&](std::size_t at, std::uint8_t marker) {
        if (marker == 0xDA)
            lastScan = at;
        if (marker == 0xD9)
            end = at;
        return true;
    });
    if (lastScan == 0 || end == 0)
        throw std::runtime_error("JPEG without a scan or an end marker");
    // Marker and header without the entropy data. This is a copy of its own, so the later insert
    // into jpeg cannot disturb it.
    const std::vector<std::uint8_t> header(jpeg.begin() + std::ptrdiff_t(lastScan),
                                           jpeg.begin() + std::ptrdiff_t(lastScan + 2 + segmentLength(jpeg, lastScan)));
    std::vector<std::uint8_t> scans;
    scans.reserve(header.size() * std::size_t(count));
    for (int i = 0; i < count; ++i)
        scans.insert(scans.end(), header.begin(), header.end());
    jpeg.insert(jpeg.begin() + std::ptrdiff_t(end), scans.begin(), scans.end());
    return jpeg;
}

std::vector<std::uint8_t> paddedTo(std::vector<std::uint8_t> jpeg, std::size_t size)
{
    std::vector<std::uint8_t> comments;
    // Four bytes go to marker and length, so a gap of four or fewer gets no segment, and a file
    // already large enough stays as it is.
    while (jpeg.size() + comments.size() + 4 < size) {
        // 65533 characters plus the two length bytes make 65535, the most the length field holds.
        const std::size_t text = std::min<std::size_t>(size - jpeg.size() - comments.size() - 4, 65533);
        comments.insert(comments.end(),
                        {0xFF, 0xFE, static_cast<std::uint8_t>((text + 2) >> 8), static_cast<std::uint8_t>(text + 2)});
        comments.insert(comments.end(), text, 'x');
    }
    jpeg.insert(jpeg.begin() + 2, comments.begin(), comments.end());
    return jpeg;
}

std::vector<std::uint8_t> withBrokenSecondScan(std::vector<std::uint8_t> jpeg)
{
    int scans = 0;
    forEachMarker(jpeg, [&](std::size_t at, std::uint8_t marker) {
        // The marker is tested first, so the counter advances for SOS alone.
        if (marker == 0xDA && ++scans == 2) {
            jpeg.at(at + 5) = 99;  // Ns at +4, then the first component selector
            return false;
        }
        return true;
    });
    if (scans != 2)
        throw std::runtime_error("JPEG with fewer than two scans");
    return jpeg;
}

std::vector<std::uint8_t> withinLimitsBomb(int emptyScans)
{
    // 16384 x 12288 pixels x 1.5 samples x 2 bytes are 603,979,776 bytes of coefficients.
    return paddedTo(withEmptyScans(withFrameSize(tinyCjpegFile({"-progressive"}), 16384, 12288), emptyScans), 210'000);
}

std::vector<Bomb> decompressionBombs()
{
    const auto progressive444 = tinyCjpegFile({"-progressive", "-sample", "1x1"});
    const auto progressive420 = tinyCjpegFile({"-progressive"});
    const auto grey = tinyCjpegFile({"-grayscale"});
    // Above the default size target of 200 kB, so that they are decoded.
    constexpr std::size_t size = 210'000;
    // If the repeated scan header names one component it is ten bytes long; 21,000 copies then
    // fill the 210,000 bytes and paddedTo adds nothing.
    return {
        {"progressive-444-26754.jpg", paddedTo(withFrameSize(progressive444, 26754, 26754), size)},
        {"progressive-420-26754.jpg", paddedTo(withFrameSize(progressive420, 26754, 26754), size)},
        {"progressive-8192-21000-scans.jpg",
         paddedTo(withEmptyScans(withFrameSize(progressive420, 8192, 8192), 21000), size)},
        {"grey-baseline-46340.jpg", paddedTo(withFrameSize(grey, 46340, 46340), size)},
    };
}

}  // namespace fotoschlank::test
