#include "engine/jpeg_header.h"

#include <cstdio>
#include <memory>

namespace fotoschlank {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::optional<PictureSize> readJpegFrameSize(const std::string& path)
{
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return std::nullopt;
    std::FILE* f = file.get();
    if (std::fgetc(f) != 0xFF || std::fgetc(f) != 0xD8)
        return std::nullopt;
    for (;;) {
        int c = std::fgetc(f);
        while (c != EOF && c != 0xFF)  // stray bytes between segments
            c = std::fgetc(f);
        while (c == 0xFF)  // fill bytes
            c = std::fgetc(f);
        if (c == EOF || c == 0xD9 || c == 0xDA)
            return std::nullopt;
        const int marker = c;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;  // no length field
        const int hi = std::fgetc(f), lo = std::fgetc(f);
        if (hi == EOF || lo == EOF)
            return std::nullopt;
        const long length = (long(hi) << 8 | lo) - 2;
        if (length < 0)
            return std::nullopt;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (!frame) {
            if (std::fseek(f, length, SEEK_CUR) != 0)
                return std::nullopt;
            continue;
        }
        unsigned char sof[5];
        if (length < 5 || std::fread(sof, 1, 5, f) != 5)
            return std::nullopt;
        return PictureSize{sof[3] << 8 | sof[4], sof[1] << 8 | sof[2]};
    }
}

}  // namespace fotoschlank
