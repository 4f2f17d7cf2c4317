#include "engine/jpeg_header.h"

#include <cstdint>

#include "platform/readable_file.h"

namespace fotoschlank {

namespace {

constexpr int kEnd = -1;

// The bytes of an open file one at a time, through a buffer; kEnd at the end
// of the file and after a failed read.
class ByteReader {
public:
    explicit ByteReader(platform::ReadableFile& file) : file_(file) {}

    int get()
    {
        if (next_ == filled_) {
            const auto n = file_.read(buffer_, sizeof buffer_);
            if (!n || *n == 0)
                return kEnd;
            next_ = 0;
            filled_ = *n;
        }
        return buffer_[next_++];
    }

    bool skip(long count)
    {
        for (; count > 0; --count) {
            if (get() == kEnd)
                return false;
        }
        return true;
    }

private:
    platform::ReadableFile& file_;
    std::uint8_t buffer_[4096];
    std::size_t next_ = 0;
    std::size_t filled_ = 0;
};

}  // namespace

std::optional<PictureSize> readJpegFrameSize(const std::string& path)
{
    platform::ReadableFile file;
    if (!file.open(path))
        return std::nullopt;
    ByteReader reader(file);
    if (reader.get() != 0xFF || reader.get() != 0xD8)
        return std::nullopt;
    for (;;) {
        int c = reader.get();
        while (c != kEnd && c != 0xFF)  // stray bytes between segments
            c = reader.get();
        while (c == 0xFF)  // fill bytes
            c = reader.get();
        if (c == kEnd || c == 0xD9 || c == 0xDA)
            return std::nullopt;
        const int marker = c;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;  // no length field
        const int hi = reader.get(), lo = reader.get();
        if (hi == kEnd || lo == kEnd)
            return std::nullopt;
        const long length = (long(hi) << 8 | lo) - 2;
        if (length < 0)
            return std::nullopt;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (!frame) {
            if (!reader.skip(length))
                return std::nullopt;
            continue;
        }
        if (length < 5)
            return std::nullopt;
        int sof[5];
        for (int& b : sof)
            b = reader.get();
        if (sof[4] == kEnd)  // the end stays the end
            return std::nullopt;
        return PictureSize{sof[3] << 8 | sof[4], sof[1] << 8 | sof[2]};
    }
}

}  // namespace fotoschlank
