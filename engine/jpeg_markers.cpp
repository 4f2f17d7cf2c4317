#include "engine/jpeg_markers.h"

#include <cstring>
#include <optional>
#include <vector>

#include "engine/formats/heif_signature.h"
#include "engine/icc_chunks.h"
#include "runtime/errors.h"

namespace fotoschlank {

namespace {

constexpr std::uint8_t kSoi = 0xD8;
constexpr std::uint8_t kEoi = 0xD9;
constexpr std::uint8_t kSos = 0xDA;
constexpr std::uint8_t kDqt = 0xDB;
constexpr std::uint8_t kDht = 0xC4;
constexpr std::uint8_t kDac = 0xCC;
constexpr std::uint8_t kDnl = 0xDC;
constexpr std::uint8_t kDri = 0xDD;
constexpr std::uint8_t kAdobeBytes = 12;  // "Adobe", version, two flag words, colour transform
constexpr std::uint8_t kApp0 = 0xE0;
constexpr std::uint8_t kApp1 = 0xE1;
constexpr std::uint8_t kApp2 = 0xE2;
constexpr std::uint8_t kApp14 = 0xEE;
constexpr int kNotAJpeg = 53;  // libjpeg's JERR_NO_SOI

bool isRestart(std::uint8_t m)
{
    return m >= 0xD0 && m <= 0xD7;
}

bool isFrameHeader(std::uint8_t m)
{
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// One marker with its segment: [begin, end) from its FF to the end of its
// data, for SOS including the entropy-coded data that follows it.
struct Segment {
    std::uint8_t marker = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
};

class SegmentWalker {
public:
    explicit SegmentWalker(std::span<const std::uint8_t> jpeg) : jpeg_(jpeg) {}

    // The next segment, or nothing at the end of the bytes, after EOI, or
    // at a segment that the bytes cut short.
    std::optional<Segment> next()
    {
        const std::size_t size = jpeg_.size();
        while (pos_ < size) {
            if (jpeg_[pos_] != 0xFF) {
                ++pos_;  // not part of any segment
                continue;
            }
            std::size_t at = pos_;
            while (at + 1 < size && jpeg_[at + 1] == 0xFF)
                ++at;  // fill bytes before the marker
            if (at + 1 >= size)
                break;
            const std::uint8_t m = jpeg_[at + 1];
            if (m == 0x00) {
                pos_ = at + 2;
                continue;
            }
            if (m == kEoi || m == kSoi || m == 0x01 || isRestart(m)) {
                pos_ = m == kEoi ? size : at + 2;
                return Segment{m, at, at + 2};
            }
            if (at + 4 > size)
                break;
            const std::size_t length = std::size_t(jpeg_[at + 2]) << 8 | jpeg_[at + 3];
            if (length < 2 || at + 2 + length > size)
                break;
            std::size_t end = at + 2 + length;
            if (m == kSos)
                end = endOfEntropyCodedData(end);
            pos_ = end;
            return Segment{m, at, end};
        }
        pos_ = size;
        return std::nullopt;
    }

    std::span<const std::uint8_t> dataOf(const Segment& s) const
    {
        return s.end - s.begin < 4 ? std::span<const std::uint8_t>{} : jpeg_.subspan(s.begin + 4, s.end - s.begin - 4);
    }
    std::span<const std::uint8_t> bytesOf(const Segment& s) const { return jpeg_.subspan(s.begin, s.end - s.begin); }

private:
    // Stuffed zero bytes and restart markers belong to the scan; any other
    // marker ends it.
    std::size_t endOfEntropyCodedData(std::size_t i) const
    {
        while (i + 1 < jpeg_.size()) {
            if (jpeg_[i] == 0xFF && jpeg_[i + 1] != 0x00 && !isRestart(jpeg_[i + 1]))
                return i;
            i += jpeg_[i] == 0xFF ? 2 : 1;
        }
        return jpeg_.size();
    }

    std::span<const std::uint8_t> jpeg_;
    std::size_t pos_ = 2;
};

bool startsWith(std::span<const std::uint8_t> data, const char* prefix, std::size_t length)
{
    return data.size() >= length && std::memcmp(data.data(), prefix, length) == 0;
}

bool isExif(std::span<const std::uint8_t> data)
{
    return startsWith(data, "Exif\0\0", 6);
}

void appendSegment(std::vector<std::uint8_t>& out, std::uint8_t marker, std::span<const std::uint8_t> data)
{
    const std::size_t length = data.size() + 2;
    out.insert(out.end(), {0xFF, marker, std::uint8_t(length >> 8), std::uint8_t(length & 0xFF)});
    out.insert(out.end(), data.begin(), data.end());
}

// Whether the tables of a DQT or DHT segment fill its data exactly.
bool tablesFill(std::uint8_t marker, std::span<const std::uint8_t> data)
{
    std::size_t at = 0;
    while (at < data.size()) {
        std::size_t table = 0;
        if (marker == kDqt) {
            table = 1 + ((data[at] >> 4) != 0 ? 128 : 64);
        } else {
            if (data.size() - at < 17)
                return false;
            table = 17;
            for (std::size_t i = 1; i <= 16; ++i)
                table += data[at + i];
        }
        if (table > data.size() - at)
            return false;
        at += table;
    }
    return !data.empty();
}

// Whether a segment other than JFIF, Exif and Adobe's is passed on: only
// what the picture needs, each of the length its contents give it, and the
// chunks of a whole colour profile. Anything else, or longer than it needs,
// could carry bytes of its own.
bool keeps(const Segment& s, std::span<const std::uint8_t> data, std::span<const std::uint8_t> bytes, bool wholeProfile)
{
    const std::uint8_t m = s.marker;
    if (m == kEoi)
        return true;
    if (m == kApp2)
        return wholeProfile && isIccChunk(data);
    if (isFrameHeader(m))
        return data.size() >= 6 && data.size() == 6 + 3 * std::size_t(data[5]);
    if (m == kDqt || m == kDht)
        return tablesFill(m, data);
    if (m == kDac)
        return !data.empty() && data.size() % 2 == 0;
    if (m == kDri || m == kDnl)
        return data.size() == 2;
    if (m == kSos) {
        if (bytes.size() < 5)
            return false;
        const std::size_t length = std::size_t(bytes[2]) << 8 | bytes[3];
        return length == 6 + 2 * std::size_t(bytes[4]);
    }
    return false;
}

}  // namespace

std::vector<std::uint8_t> withReplacedMetadata(std::span<const std::uint8_t> jpeg, const ExifMaker& makeExif)
{
    if (jpeg.size() < 2 || jpeg[0] != 0xFF || jpeg[1] != kSoi) {
        refuseHeifAsJpeg(jpeg);
        throw EJPEG(kNotAJpeg);
    }

    std::span<const std::uint8_t> sourceExif;
    std::span<const std::uint8_t> jfif;
    std::vector<std::span<const std::uint8_t>> profileChunks;
    PictureSize frame;
    bool haveFrame = false;
    SegmentWalker first(jpeg);
    while (const auto s = first.next()) {
        const auto data = first.dataOf(*s);
        if (s->marker == kApp2 && isIccChunk(data))
            profileChunks.push_back(data);
        else if (s->marker == kApp1 && sourceExif.empty() && isExif(data))
            sourceExif = data.subspan(6);
        else if (s->marker == kApp0 && jfif.empty() && startsWith(data, "JFIF\0", 5) && data.size() >= 14)
            jfif = data.first(12);
        else if (isFrameHeader(s->marker) && !haveFrame && data.size() >= 5) {
            frame = {data[3] << 8 | data[4], data[1] << 8 | data[2]};
            haveFrame = true;
        }
    }

    std::vector<std::uint8_t> out{0xFF, kSoi};
    if (!jfif.empty()) {
        // The JFIF header without its thumbnail (0 x 0 pixels).
        std::vector<std::uint8_t> header(jfif.begin(), jfif.end());
        header.insert(header.end(), {0, 0});
        appendSegment(out, kApp0, header);
    }
    const std::vector<std::uint8_t> exif = makeExif(sourceExif, frame);
    if (!exif.empty())
        appendSegment(out, kApp1, exif);

    const bool wholeProfile = isWholeProfile(profileChunks);
    SegmentWalker walker(jpeg);
    while (const auto s = walker.next()) {
        const auto data = walker.dataOf(*s);
        const auto bytes = walker.bytesOf(*s);
        if (s->marker == kApp14 && startsWith(data, "Adobe", 5) && data.size() >= kAdobeBytes) {
            appendSegment(out, kApp14, data.first(kAdobeBytes));
            continue;
        }
        if (!keeps(*s, data, bytes, wholeProfile))
            continue;
        out.insert(out.end(), bytes.begin(), bytes.end());
        if (s->marker == kEoi)
            break;
    }
    return out;
}

}  // namespace fotoschlank
