// Times the whole per-file shrink in-process, once per test photo, without the
// start-up and folder listing of the command-line tool:
//   build/bench/bench/engine_bench [--benchmark_filter=...] [PHOTO.jpg ...]
#include "shrink.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "fotoschlank-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~ScratchFolder()
    {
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

void shrinkPhoto(benchmark::State& state, const fs::path& photo, const fs::path& scratch)
{
    const fotoschlank::FieldTexts fields{[] { return std::string("1024"); }, [] { return std::string("200"); }};
    const std::string target = (scratch / ("klein_" + photo.filename().string())).string();
    fotoschlank::ShrinkResult result;
    for (auto _ : state) {
        result = fotoschlank::VerkleinereDatei(photo.string(), target, fields);
        benchmark::DoNotOptimize(result);
    }
    state.counters["quality"] = result.quality;
    state.counters["bytes"] = static_cast<double>(result.bytes);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::vector<fs::path> photos(argv + 1, argv + argc);
    if (photos.empty()) {
        for (const auto& entry : fs::directory_iterator(fs::path(FOTOSCHLANK_TESTDATA) / "photos"))
            photos.push_back(entry.path());
    }
    const ScratchFolder scratch;
    if (scratch.path().empty())
        return 1;
    for (const auto& photo : photos) {
        const auto run = [photo, &scratch](benchmark::State& state) { shrinkPhoto(state, photo, scratch.path()); };
        benchmark::RegisterBenchmark(("VerkleinereDatei/" + photo.filename().string()).c_str(), run)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
