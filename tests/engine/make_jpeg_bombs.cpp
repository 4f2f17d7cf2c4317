// Writes the decompression bombs of the resource tests into a folder, for
// measuring the batch tool on them by hand:
//   make_jpeg_bombs DIR && /usr/bin/time -v fotoschlank-batch DIR
#include <cstdio>
#include <string>

#include "tests/engine/jpeg_bombs.h"
#include "tests/support/test_support.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    namespace t = fotoschlank::test;
    auto bombs = t::decompressionBombs();
    // The worst that the limits let through: a 200-megapixel progressive
    // frame with just under 500 scans, all empty.
    bombs.push_back({"within-limits-16384x12288-490-scans.jpg", t::withinLimitsBomb(490)});
    for (const auto& bomb : bombs) {
        fotoschlank::test::writeBytes(std::string(argv[1]) + "/" + bomb.name, bomb.bytes);
        std::printf("%s\t%zu bytes\n", bomb.name.c_str(), bomb.bytes.size());
    }
    return 0;
}
