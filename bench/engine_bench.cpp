// Times the engine's stages in-process, per photo, without process start-up or
// folder listing:
//   decode/full      the whole picture into a full-size bitmap (djpeg's work)
//   decode/reduced   decoding with the rows box-reduced to 1024 as they come
//   decode/full+P3, decode/reduced+P3
//                    the same with a Display P3 profile embedded in place of
//                    the photo's own: the cost of converting it to sRGB
//   boxReduce        the reduction alone, on a decoded full-size picture
//   encode/q90       one trial encoding of the reduced picture
//   search/200kB     the whole quality search on the reduced picture
//   walk/200kB       the same search one encoding per step, for comparison
//   shrinkFile       the per-file shrink, file reading and writing included
//
//   build/bench/bench/engine_bench [--benchmark_filter=...] [PHOTO.jpg ...]
// Without photos it takes the test photos.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/atomic_file.h"
#include "engine/downscale.h"
#include "engine/fit_to_limit.h"
#include "engine/formats/jpeg_decode.h"
#include "engine/jpeg_encode.h"
#include "engine/quality_search.h"
#include "engine/shrink.h"

namespace {

namespace fs = std::filesystem;

// Each photo is loaded and decoded once up front, then registered under one benchmark per stage,
// and nothing is timed until every photo is registered. The decoding stages start from the bytes
// in memory and the reducing and encoding stages from the pictures made by load, so each figure
// leaves out the work before it. Only the whole-file stage goes back to the disk, writing into a
// temporary folder that must exist until the last benchmark has ended. The registered lambdas
// share ownership of their photo, which keeps it alive after the loop in main has moved on.
constexpr int kLimit = 1024;
constexpr std::int64_t kTarget = 200000;

// Owns a temporary directory from construction to destruction. An empty path() means it could not
// be created, and main tests for that. Copying is deleted because two owners would remove the same
// directory.
class ScratchFolder {
public:
    ScratchFolder()
    {
        // mkdtemp replaces the six X in place, so it needs a writable, terminated buffer; path_ is
        // set only when it succeeds.
        std::string pattern = (fs::temp_directory_path() / "fotoschlank-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~ScratchFolder()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        if (!path_.empty())
            fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// One photo's bytes and the pictures the later stages start from.
struct Photo {
    fs::path path;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> wideGamut;  // the bytes with a Display P3 profile
    fotoschlank::Picture full;
    fotoschlank::Picture reduced;
};

// A file that cannot be opened yields an empty vector, not an exception.
std::vector<std::uint8_t> readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The photo with `icc` as its only profile: the photo's own ICC segments
// before the first scan left out, one segment with `icc` after SOI.
std::vector<std::uint8_t> withProfile(const std::vector<std::uint8_t>& jpeg, const std::vector<std::uint8_t>& icc)
{
    static const char kIcc[] = "ICC_PROFILE";  // with its terminator: 12 bytes
    // The segment length counts its own two bytes, the identifier, the two chunk bytes and the
    // profile, but not the marker. A profile of 536 bytes gives 2 + 12 + 2 + 536 = 552, or 0x0228,
    // written high byte first as 0x02, 0x28. Two bytes hold at most 65535, so `icc` may have up to
    // 65519 bytes.
    const std::size_t length = 2 + sizeof kIcc + 2 + icc.size();
    const std::array<std::uint8_t, 6> start = {0xFF, 0xD8, 0xFF, 0xE2, std::uint8_t(length >> 8), std::uint8_t(length)};
    const std::array<std::uint8_t, 2> chunk = {1, 1};  // chunk 1 of 1
    std::vector<std::uint8_t> out;
    // Exact when no segment is dropped: the new segment adds its length plus two marker bytes, and
    // SOI is already counted in jpeg.size().
    out.reserve(jpeg.size() + length + 2);
    out.insert(out.end(), start.begin(), start.end());
    out.insert(out.end(), kIcc, kIcc + sizeof kIcc);
    out.insert(out.end(), chunk.begin(), chunk.end());
    out.insert(out.end(), icc.begin(), icc.end());
    // Starts behind the photo's own SOI, since `start` has already written one.
    std::size_t i = 2;
    // Segments can be stepped over by their lengths only up to the start of scan (0xDA); the
    // compressed data behind it has no such structure. The size test keeps the marker and both
    // length bytes within the input.
    while (i + 4 <= jpeg.size() && jpeg[i] == 0xFF && jpeg[i + 1] != 0xDA) {
        // The length is counted from its own first byte, two behind the marker: a segment at 2
        // with length 16 ends at 20. Even a length of 0 moves on by two bytes, so the loop ends.
        const std::size_t end = i + 2 + (std::size_t(jpeg[i + 2]) << 8 | jpeg[i + 3]);
        // APP2 segments can carry other data than a profile, so the identifier decides as well as
        // the marker.
        const bool ownProfile = jpeg[i + 1] == 0xE2 && end >= i + 4 + sizeof kIcc &&
                                std::equal(kIcc, kIcc + sizeof kIcc, jpeg.begin() + std::ptrdiff_t(i + 4));
        // A stated length running past the end of the data is cut to what is there.
        if (!ownProfile)
            out.insert(out.end(), jpeg.begin() + std::ptrdiff_t(i),
                       jpeg.begin() + std::ptrdiff_t(std::min(end, jpeg.size())));
        i = end;
    }
    // Everything from the scan on, or from where the walk stopped, is copied unchanged.
    if (i < jpeg.size())
        out.insert(out.end(), jpeg.begin() + std::ptrdiff_t(i), jpeg.end());
    return out;
}

// The plan the per-file shrink uses: the upright picture within the limit.
std::optional<fotoschlank::PictureSize> reduceToLimit(int orientation, int width, int height)
{
    return fotoschlank::storedSizeWithinLimit(orientation, width, height, kLimit);
}

// Throws when a decode fails; main then leaves out this photo.
std::shared_ptr<Photo> load(const fs::path& path)
{
    auto photo = std::make_shared<Photo>();
    photo->path = path;
    photo->bytes = readAll(path);
    photo->wideGamut = withProfile(photo->bytes, readAll(fs::path(FOTOSCHLANK_TESTDATA) / "colour/display-p3.icc"));
    photo->full = fotoschlank::decodeJpeg(photo->bytes.data(), photo->bytes.size()).picture;
    photo->reduced = fotoschlank::decodeJpeg(photo->bytes.data(), photo->bytes.size(), reduceToLimit).picture;
    return photo;
}

void decodeFull(benchmark::State& state, const Photo& photo)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fotoschlank::decodeJpeg(photo.bytes.data(), photo.bytes.size()));
    // The cast comes before the multiplication, so the product is formed in double: 4000 x 3000
    // gives 12.
    state.counters["MP"] = double(photo.full.width()) * photo.full.height() / 1e6;
}

void decodeReduced(benchmark::State& state, const Photo& photo)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fotoschlank::decodeJpeg(photo.bytes.data(), photo.bytes.size(), reduceToLimit));
}

void decodeFullWideGamut(benchmark::State& state, const Photo& photo)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fotoschlank::decodeJpeg(photo.wideGamut.data(), photo.wideGamut.size()));
}

void decodeReducedWideGamut(benchmark::State& state, const Photo& photo)
{
    for (auto _ : state) {
        const auto decoded = fotoschlank::decodeJpeg(photo.wideGamut.data(), photo.wideGamut.size(), reduceToLimit);
        // Without the conversion this stage would time the same work as decode/reduced, so that
        // case is reported as an error.
        if (decoded.colour != fotoschlank::SourceColour::ConvertedToSrgb)
            state.SkipWithError("the profile was not converted");
        benchmark::DoNotOptimize(decoded);
    }
}

void reduce(benchmark::State& state, const Photo& photo)
{
    const auto size = fotoschlank::scaledSize(photo.full.width(), photo.full.height(), kLimit);
    // No size means there is nothing to reduce. This has to return before the loop, which
    // dereferences `size`.
    if (!size) {
        state.SkipWithError("within the limit");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(fotoschlank::boxReduce(photo.full, *size));
}

void encode(benchmark::State& state, const Photo& photo)
{
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        fotoschlank::encodeJpeg(photo.reduced, 90, out);
        // Passing the pointer makes the compiler treat the encoded bytes as used.
        benchmark::DoNotOptimize(out.data());
    }
}

void search(benchmark::State& state, const Photo& photo)
{
    std::vector<std::uint8_t> out;
    fotoschlank::SearchResult result;
    for (auto _ : state) {
        result = fotoschlank::searchQuality(
            kTarget,
            [&photo](int quality, std::vector<std::uint8_t>& trial) {
                fotoschlank::encodeJpeg(photo.reduced, quality, trial);
            },
            out);
    }
    // Taken from the last iteration, after timing has ended. Trials explain the time, as each one
    // is a complete encoding.
    state.counters["trials"] = double(result.trials.size());
    state.counters["quality"] = result.quality;
}

void walk(benchmark::State& state, const Photo& photo)
{
    std::vector<std::uint8_t> out;
    fotoschlank::SearchResult result;
    for (auto _ : state) {
        // The walk learns only the size of each encoding, so one buffer serves all steps.
        result = fotoschlank::searchQualityStepByStep(kTarget, [&](int quality) {
            fotoschlank::encodeJpeg(photo.reduced, quality, out);
            return static_cast<std::uint64_t>(out.size());
        });
    }
    state.counters["trials"] = double(result.trials.size());
    state.counters["quality"] = result.quality;
}

void shrinkWhole(benchmark::State& state, const Photo& photo, const fs::path& scratch)
{
    const fotoschlank::Settings settings{kLimit, kTarget};
    // Opened once outside the loop, so the timings leave it out.
    const auto folder = fotoschlank::OutputFolder::open(scratch.string());
    if (!folder) {
        state.SkipWithError("the scratch folder cannot be opened");
        return;
    }
    // The name is the same in every iteration, so they all write to one output, such as
    // klein_a.jpg for a.jpg.
    const std::string name = "klein_" + photo.path.filename().string();
    for (auto _ : state)
        benchmark::DoNotOptimize(fotoschlank::shrinkFile(photo.path.string(), *folder, name, settings));
}

}  // namespace

int main(int argc, char** argv)
{
    // Has to run before the paths are collected: it takes the benchmark flags out of argv and
    // lowers argc, leaving the photos.
    benchmark::Initialize(&argc, argv);
    std::vector<fs::path> paths(argv + 1, argv + argc);
    if (paths.empty()) {
        for (const auto& entry : fs::directory_iterator(fs::path(FOTOSCHLANK_TESTDATA) / "photos"))
            paths.push_back(entry.path());
    }
    // Declared ahead of the registrations because the shrinkFile lambdas hold a reference to it.
    const ScratchFolder scratch;
    if (scratch.path().empty())
        return 1;

    using Stage = void (*)(benchmark::State&, const Photo&);
    // Holds the stages that share one signature; shrinkWhole also needs the scratch folder and is
    // registered separately.
    const std::pair<const char*, Stage> stages[] = {
        {"decode/full", decodeFull},
        {"decode/full+P3", decodeFullWideGamut},
        {"decode/reduced", decodeReduced},
        {"decode/reduced+P3", decodeReducedWideGamut},
        {"boxReduce", reduce},
        {"encode/q90", encode},
        {"search/200kB", search},
        {"walk/200kB", walk},
    };
    for (const auto& path : paths) {
        std::shared_ptr<Photo> photo;
        // A photo that cannot be loaded is reported and skipped, and the others still run.
        try {
            photo = load(path);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), e.what());
            continue;
        }
        const std::string name = path.filename().string();
        for (const auto& [stage, run] : stages) {
            // Both captures are copies: the shared_ptr keeps the photo alive until the benchmark
            // runs, and `run = run` copies the function pointer out of the structured binding.
            benchmark::RegisterBenchmark((std::string(stage) + "/" + name).c_str(), [photo, run = run](
                                                                                        benchmark::State& state) {
                run(state, *photo);
            })->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark(("shrinkFile/" + name).c_str(), [photo, &scratch](benchmark::State& state) {
            shrinkWhole(state, *photo, scratch.path());
        })->Unit(benchmark::kMillisecond);
    }
    // By now all loaded photos are in memory with their decoded pictures, so many large photos
    // need much of it.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
