// libFuzzer target over the whole per-file path, from the bytes of a source
// file to the written output. The first four bytes choose the two numbers
// (pixel limit, size target), the rest is the file; the file's length
// chooses which metadata the output keeps. Beyond "no crash" it checks that
// only our own exceptions leave the engine, that a failure leaves no output,
// that a copy is byte for byte the source (without metadata option) or a JPEG
// with at most one Exif segment and no other metadata markers before its
// first scan, and that a re-encoded output decodes back to its stated size
// within the limit, at a quality of 1 to 100 and below the target unless
// quality 1 still missed it, with no orientation and an Exif that reads back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "engine/atomic_file.h"
#include "engine/decode_budget.h"
#include "engine/exif_tiff.h"
#include "engine/formats/jpeg_decode.h"
#include "engine/shrink.h"
#include "runtime/errors.h"
#include "tests/fuzz/fuzz_check.h"

namespace fotoschlank {
namespace {

// One folder per process, in memory where possible, removed at exit.
class WorkFolder {
public:
    WorkFolder()
    {
        const char* shm = "/dev/shm";
        path_ = std::string(::access(shm, W_OK) == 0 ? shm : "/tmp") + "/fotoschlank-fuzz-XXXXXX";
        if (!::mkdtemp(path_.data()))
            std::abort();
    }
    ~WorkFolder()
    {
        ::unlink(file("source.jpg").c_str());
        ::unlink(file("klein_source.jpg").c_str());
        ::rmdir(path_.c_str());
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

const WorkFolder& workFolder()
{
    static const WorkFolder folder;
    return folder;
}

// The work folder opened as a run opens its output folder.
const OutputFolder& outputFolder()
{
    static const OutputFolder folder = [] {
        auto opened = OutputFolder::open(workFolder().file("."));
        if (!opened)
            std::abort();
        return std::move(*opened);
    }();
    return folder;
}

std::vector<std::uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool exists(const std::string& path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

// The markers of a JPEG file before its first scan.
std::vector<int> headerMarkers(const std::vector<std::uint8_t>& jpeg)
{
    std::vector<int> markers;
    for (std::size_t i = 2; i + 4 <= jpeg.size() && jpeg[i] == 0xFF && jpeg[i + 1] != 0xDA;) {
        markers.push_back(jpeg[i + 1]);
        i += 2 + (std::size_t(jpeg[i + 2]) << 8 | jpeg[i + 3]);
    }
    return markers;
}

void shrinkOne(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return;
    Settings settings;
    settings.pixelLimit = ((data[0] | data[1] << 8) % 2100) - 2;  // -2 .. 2097: below 1 is an error
    settings.targetBytes = std::int64_t{data[2] | data[3] << 8} * 16;
    const std::vector<std::uint8_t> file(data + 4, data + size);
    constexpr MetadataMode kModes[] = {MetadataMode::None, MetadataMode::DateAndCamera, MetadataMode::WithoutLocation};
    settings.metadata = kModes[file.size() % 3];

    const bool reencode = std::int64_t(file.size()) > settings.targetBytes;
    if (reencode) {
        try {
            const FrameShape shape = readFrameShape(file.data(), file.size());
            if (shape.width * shape.height > fuzz::kMaxPixels)
                return;
        } catch (const Error&) {
            // The shrink meets the same error below.
        }
    }

    const std::string source = workFolder().file("source.jpg");
    const std::string target = workFolder().file("klein_source.jpg");
    {
        std::ofstream out(source, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    ::unlink(target.c_str());

    ShrinkResult result;
    try {
        result = shrinkFile(source, outputFolder(), "klein_source.jpg", settings);
    } catch (const Error&) {
        FUZZ_CHECK(!exists(target));
        FUZZ_CHECK(readFile(source) == file);
        return;
    }
    FUZZ_CHECK(readFile(source) == file);
    const std::vector<std::uint8_t> written = readFile(target);
    FUZZ_CHECK(written.size() == result.bytes);
    FUZZ_CHECK(result.reencoded == reencode);
    if (!reencode && settings.metadata == MetadataMode::None) {
        FUZZ_CHECK(written == file);
        return;
    }
    if (!reencode) {
        FUZZ_CHECK(written.size() >= 2 && written[0] == 0xFF && written[1] == 0xD8);
        const std::vector<int> markers = headerMarkers(written);
        FUZZ_CHECK(std::count(markers.begin(), markers.end(), 0xE1) <= 1);
        // No metadata beyond what the mode keeps: JFIF, Exif, ICC and Adobe,
        // and otherwise only the picture's own markers (no comment, no
        // reserved marker such as FF F5).
        for (const int m : markers) {
            const bool picture = (m >= 0xC0 && m <= 0xCF && m != 0xC8) || m == 0xDB || m == 0xDC || m == 0xDD;
            FUZZ_CHECK(picture || m == 0xE0 || m == 0xE1 || m == 0xE2 || m == 0xEE);
        }
        FUZZ_CHECK(std::int64_t(written.size()) <= settings.targetBytes);
        return;
    }
    FUZZ_CHECK(result.quality >= 1 && result.quality <= 100);
    FUZZ_CHECK(std::int64_t(result.bytes) < settings.targetBytes || result.quality == 1);
    FUZZ_CHECK(result.width >= 0 && result.width <= settings.pixelLimit);
    FUZZ_CHECK(result.height >= 0 && result.height <= settings.pixelLimit);
    const DecodedPhoto back = decodeJpeg(written.data(), written.size());
    FUZZ_CHECK(back.picture.width() == result.width && back.picture.height() == result.height);
    FUZZ_CHECK(back.orientation == 1);
    if (!back.metadata.exif.empty())
        FUZZ_CHECK(settings.metadata != MetadataMode::None && readExifDirectories(back.metadata.exif).has_value());
}

}  // namespace
}  // namespace fotoschlank

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        fotoschlank::shrinkOne(data, size);
    } catch (const fotoschlank::Error&) {
        // Decoding our own output failed: also a finding.
        std::abort();
    }
    return 0;
}
