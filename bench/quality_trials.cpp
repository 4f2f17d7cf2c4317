// Prints, per photo, how many encodings the quality search makes for the
// picture the per-file shrink would encode (upright, within the pixel limit),
// against the step-by-step walk, and checks that both end at the same quality
// with the same bytes:
//
//   build/bench/bench/quality_trials [--pixel N] [--kb N] PHOTO.jpg ...
//
// One line per photo, tab-separated: name, trials, trials of the walk,
// quality. Exits with 1 when a photo fails or the two searches differ.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "engine/jpeg_encode.h"
#include "engine/quality_search.h"
#include "engine/shrink_stages.h"

namespace {

struct Arguments {
    int pixelLimit = 1024;
    std::int64_t targetBytes = 200000;
    std::vector<std::string> photos;
};

bool parse(int argc, char** argv, Arguments& args)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if ((arg == "--pixel" || arg == "--kb") && i + 1 < argc) {
            const long long value = std::strtoll(argv[++i], nullptr, 10);
            if (arg == "--pixel")
                args.pixelLimit = static_cast<int>(value);
            else
                args.targetBytes = value * 1000;
        } else if (arg.starts_with("--")) {
            return false;
        } else {
            args.photos.emplace_back(arg);
        }
    }
    return !args.photos.empty();
}

}  // namespace

int main(int argc, char** argv)
{
    Arguments args;
    if (!parse(argc, argv, args)) {
        std::fputs("Aufruf: quality_trials [--pixel N] [--kb N] FOTO.jpg ...\n", stderr);
        return 2;
    }
    int status = 0;
    for (const std::string& photo : args.photos) {
        try {
            const fotoschlank::SourceBytes source = fotoschlank::readSource(photo);
            const fotoschlank::UprightPicture upright = fotoschlank::uprightWithinLimit(
                fotoschlank::decodeSource(source.bytes, args.pixelLimit), source.bytes, args.pixelLimit);
            std::vector<std::uint8_t> found;
            const fotoschlank::SearchResult result = fotoschlank::searchQuality(
                args.targetBytes,
                [&upright](int quality, std::vector<std::uint8_t>& out) {
                    fotoschlank::encodeJpeg(upright.picture, quality, out);
                },
                found);
            std::vector<std::uint8_t> walked;
            const fotoschlank::SearchResult walk =
                fotoschlank::searchQualityStepByStep(args.targetBytes, [&](int quality) {
                    fotoschlank::encodeJpeg(upright.picture, quality, walked);
                    return static_cast<std::uint64_t>(walked.size());
                });
            std::printf("%s\t%zu\t%zu\t%d\n", photo.c_str(), result.trials.size(), walk.trials.size(), result.quality);
            if (result.quality != walk.quality || found != walked) {
                std::fprintf(stderr, "%s: Qualität %d, Schritt für Schritt %d\n", photo.c_str(), result.quality,
                             walk.quality);
                status = 1;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", photo.c_str(), e.what());
            status = 1;
        }
    }
    return status;
}
