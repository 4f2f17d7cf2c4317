/*
 * Walks the box structure of a HEIF file and reports how large the pictures are that a decode of
 * the primary image will handle. Reading comes first and fills tables of items, their data
 * locations, references and properties; a walk from the primary image down through grids and
 * overlays to the coded pictures then adds up the shape. Box fields go through a byte reader and
 * HEVC parameter sets through a bit reader; both remember a failed read, so callers may read
 * several fields and check once. The tables hold views into the caller's bytes, which must outlive
 * the walk. Products and sums of sizes are capped instead of overflowing.
 */
#include "engine/formats/heif_layout.h"

#include <algorithm>
#include <limits>
#include <map>
#include <vector>

namespace fotoschlank {

namespace {

using Bytes = std::span<const std::uint8_t>;

// Packs a four-letter box name the way a big-endian read of the file yields it, so "meta" becomes
// 0x6D657461. The casts through uint8_t keep a signed char from spreading its sign over the higher
// bytes.
constexpr std::uint32_t fourcc(const char (&s)[5])
{
    return std::uint32_t(std::uint8_t(s[0])) << 24 | std::uint32_t(std::uint8_t(s[1])) << 16 |
           std::uint32_t(std::uint8_t(s[2])) << 8 | std::uint32_t(std::uint8_t(s[3]));
}

// The cap for pixel counts. A quarter of the range leaves room to add two capped values, or to add
// two capped crop offsets and double them, before the next clamp without overflow.
constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max() / 4;

std::int64_t product(std::int64_t a, std::int64_t b)
{
    // Also keeps the division below from dividing by zero.
    if (a == 0 || b == 0)
        return 0;
    // Dividing the cap instead of multiplying first finds an overflow before it happens.
    return a > kMost / b ? kMost : a * b;
}

// Big-endian numbers of a box's body; a read past its end fails the reader.
class Reader {
public:
    explicit Reader(Bytes b) : b_(b) {}
    // Reads a number of that many bytes: 01 02 gives 258. Zero bytes give 0 without failing, which
    // suits fields a box declares absent. More than eight bytes keep only the last eight, so long
    // reads serve only to skip.
    std::uint64_t u(std::size_t bytes)
    {
        if (bytes > b_.size() - std::min(at_, b_.size()) || at_ > b_.size()) {
            ok_ = false;
            // Moving to the end makes later non-empty reads fail too and leaves rest() empty, so
            // loops that test ok() stop.
            at_ = b_.size();
            return 0;
        }
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < bytes; ++i)
            v = v << 8 | b_[at_ + i];
        at_ += bytes;
        return v;
    }
    // Does not advance: a caller that takes bytes from here must still skip them with u().
    Bytes rest() const { return b_.subspan(std::min(at_, b_.size())); }
    bool ok() const { return ok_; }

private:
    Bytes b_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// The body is a view without the size and type fields; copying a Box copies no file data.
struct Box {
    std::uint32_t type = 0;
    Bytes body;
};

// The boxes of `data`. A box that overruns ends the list and makes it
// unsound, unless `lenient` (the file's top level, where only meta counts).
std::optional<std::vector<Box>> boxesIn(Bytes data, bool lenient = false)
{
    std::vector<Box> out;
    std::size_t at = 0;
    while (at < data.size()) {
        Reader r(data.subspan(at));
        std::uint64_t size = r.u(4);
        const auto type = static_cast<std::uint32_t>(r.u(4));
        std::uint64_t header = 8;
        // Size 1 means the real size follows as 64 bits, which makes the header 16 bytes long;
        // size 0 means the box runs to the end of the data.
        if (size == 1) {
            size = r.u(8);
            header = 16;
        } else if (size == 0) {
            size = data.size() - at;
        }
        // A size below its own header would make the body length wrap around, and could keep the
        // loop from moving on.
        if (!r.ok() || size < header || size > data.size() - at)
            return lenient ? std::optional(out) : std::nullopt;
        out.push_back({type, data.subspan(at + header, size - header)});
        at += size;
    }
    return out;
}

// The first box of that type, or null. The pointer goes into the given vector and is valid only as
// long as that is; the body it names points into the file and lasts longer.
const Box* find(const std::vector<Box>& boxes, std::uint32_t type)
{
    const auto it = std::find_if(boxes.begin(), boxes.end(), [&](const Box& b) { return b.type == type; });
    return it == boxes.end() ? nullptr : &*it;
}

// A HEVC sequence parameter set's picture, as libde265 decodes it.
struct CodedPicture {
    std::int64_t pixels = 0;  // as coded: what the decoder holds
    std::uint64_t width = 0;  // as put out, inside the conformance window
    std::uint64_t height = 0;
    int quarterBytesPerPixel = 6;  // planes at 8 bits: 4 monochrome, 6 for 4:2:0, 8 for 4:2:2, 12 for 4:4:4
    int bytesPerSample = 1;
};

// Reads bits from the highest of each byte down, as HEVC headers are written. It owns its bytes,
// since they are a cleaned copy and not a part of the file.
class BitReader {
public:
    explicit BitReader(std::vector<std::uint8_t> bytes) : b_(std::move(bytes)) {}
    std::uint32_t u(int bits)
    {
        std::uint32_t v = 0;
        for (int i = 0; i < bits; ++i) {
            if (bit_ >= b_.size() * 8) {
                ok_ = false;
                return 0;
            }
            v = v << 1 | ((b_[bit_ / 8] >> (7 - bit_ % 8)) & 1);
            ++bit_;
        }
        return v;
    }
    void skip(int bits) { static_cast<void>(u(bits)); }
    // An Exp-Golomb number: count the zeros before the first 1, then read as many bits more. 00101
    // has two zeros and the rest 01, so it gives 4 - 1 + 1 = 4.
    std::uint64_t ue()
    {
        int zeros = 0;
        while (ok_ && u(1) == 0) {
            // More than 32 leading zeros fail the reader, which also keeps the shift below within
            // 64 bits.
            if (++zeros > 32) {
                ok_ = false;
                return 0;
            }
        }
        return (std::uint64_t{1} << zeros) - 1 + (zeros == 0 ? 0 : readLong(zeros));
    }
    bool ok() const { return ok_; }

private:
    std::uint64_t readLong(int bits)
    {
        std::uint64_t v = 0;
        for (int i = 0; i < bits; ++i)
            v = v << 1 | u(1);
        return v;
    }
    std::vector<std::uint8_t> b_;
    std::size_t bit_ = 0;
    bool ok_ = true;
};

// The NAL unit's payload without its header and emulation prevention bytes.
std::vector<std::uint8_t> payloadOf(Bytes nal)
{
    std::vector<std::uint8_t> out;
    int zeros = 0;
    // Starts after the two header bytes. An encoder puts a 03 after two zero bytes so that no
    // start code appears in the payload; 00 00 03 01 is read back as 00 00 01. Left in, those
    // bytes would shift the fields that follow.
    for (std::size_t i = 2; i < nal.size(); ++i) {
        if (zeros >= 2 && nal[i] == 3) {
            zeros = 0;
            continue;
        }
        zeros = nal[i] == 0 ? zeros + 1 : 0;
        out.push_back(nal[i]);
    }
    return out;
}

// Reads the fields in bitstream order up to the bit depths, the last ones needed. The fields in
// between have to be skipped at their exact width, since one wrong bit changes the sizes after it.
// Nothing comes back for data that ends early or an unknown chroma format.
std::optional<CodedPicture> pictureOfSps(Bytes nal)
{
    BitReader r(payloadOf(nal));
    r.skip(4);  // sps_video_parameter_set_id
    const int subLayers = static_cast<int>(r.u(3));
    r.skip(1);
    r.skip(88 + 8);  // general profile and level
    // The presence flags of the sub-layers all come before the sub-layers' data, so they are kept
    // for a second pass.
    std::vector<std::pair<bool, bool>> present(subLayers);
    for (auto& [profile, level] : present) {
        profile = r.u(1) != 0;
        level = r.u(1) != 0;
    }
    // With any sub-layers the flags are padded to eight pairs: 2 sub-layers leave 6 pairs, 12
    // bits, to skip.
    if (subLayers > 0)
        r.skip(2 * (8 - subLayers));
    for (const auto& [profile, level] : present)
        r.skip((profile ? 88 : 0) + (level ? 8 : 0));
    r.ue();  // sps_seq_parameter_set_id
    const std::uint64_t chroma = r.ue();
    // Only 4:4:4 carries the extra flag for separately coded colour planes.
    if (chroma == 3)
        r.skip(1);
    const std::uint64_t width = r.ue();
    const std::uint64_t height = r.ue();
    std::uint64_t cropped[4] = {};  // left, right, top, bottom, in chroma samples
    if (r.u(1) != 0)
        for (std::uint64_t& offset : cropped)
            offset = std::min(r.ue(), std::uint64_t(kMost));
    const std::uint64_t lumaBits = r.ue() + 8;
    const std::uint64_t chromaBits = r.ue() + 8;
    // One check covers the reads above, and it must come before chroma indexes the table below.
    if (!r.ok() || chroma > 3)
        return std::nullopt;
    constexpr int kQuarterBytes[] = {4, 6, 8, 12};
    CodedPicture p;
    // Taken before cropping, because the decoder holds the whole coded picture: 1920 x 1088 counts
    // as 2088960 pixels even if 1080 rows are shown.
    p.pixels = product(std::int64_t(std::min<std::uint64_t>(width, kMost)),
                       std::int64_t(std::min<std::uint64_t>(height, kMost)));
    // Crop offsets count chroma samples, so they are scaled to luma first. In 4:2:0 a bottom
    // offset of 4 removes 8 rows: 1088 becomes 1080.
    const std::uint64_t subWidth = chroma == 1 || chroma == 2 ? 2 : 1, subHeight = chroma == 1 ? 2 : 1;
    const std::uint64_t cropWidth = subWidth * (cropped[0] + cropped[1]);
    const std::uint64_t cropHeight = subHeight * (cropped[2] + cropped[3]);
    // A window that crops away the whole picture gives 0 instead of wrapping around.
    p.width = cropWidth < width ? width - cropWidth : 0;
    p.height = cropHeight < height ? height - cropHeight : 0;
    p.quarterBytesPerPixel = kQuarterBytes[chroma];
    p.bytesPerSample = lumaBits > 8 || chromaBits > 8 ? 2 : 1;
    return p;
}

constexpr unsigned kSpsNal = 33;
constexpr unsigned kFirstNonVcl = 32;

// The type sits in the six bits after the first. An empty unit gets 64, which no real unit can
// have, so take() passes over it.
unsigned nalType(Bytes nal)
{
    return nal.empty() ? 64 : (nal[0] >> 1) & 0x3F;
}

// What a coded image decodes to: the largest picture of its parameter sets.
struct CodedImage {
    // Gathers the maximum of each figure separately, so pixels, chroma and sample size may stem
    // from different parameter sets. Its width and height stay 0; the fields below hold those.
    CodedPicture largest;
    int pictures = 0;
    bool any = false;
    bool sizesDiffer = false;  // parameter sets of more than one picture size
    std::uint64_t width = 0, height = 0;
    void add(const CodedPicture& p)
    {
        if (!any || p.pixels > largest.pixels)
            largest.pixels = p.pixels;
        // Comparing with the previous set is enough: if any two sizes differ, some neighbouring
        // pair does, and the flag is never cleared.
        if (any && (p.width != width || p.height != height))
            sizesDiffer = true;
        width = p.width;
        height = p.height;
        largest.quarterBytesPerPixel = std::max(largest.quarterBytesPerPixel, p.quarterBytesPerPixel);
        largest.bytesPerSample = std::max(largest.bytesPerSample, p.bytesPerSample);
        any = true;
    }
};

// Reads a NAL unit; false for a parameter set that cannot be read.
bool take(Bytes nal, CodedImage& image)
{
    const unsigned type = nalType(nal);
    if (type == kSpsNal) {
        const auto p = pictureOfSps(nal);
        if (!p)
            return false;
        // Slices, with types below 32, are only counted by their first bit after the header; a
        // picture cut into several slices counts once.
        image.add(*p);
    } else if (type < kFirstNonVcl && nal.size() > 2 && (nal[2] & 0x80) != 0) {
        ++image.pictures;  // first_slice_segment_in_pic_flag: a new picture
    }
    return true;
}

struct Item {
    std::uint32_t type = 0;
    std::vector<std::uint32_t> properties;  // indexes into ipco, from 1
    int method = 0;                         // iloc's construction method
    std::uint64_t base = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> extents;
    bool located = false;
};

// Holds the tables of one file. read() must succeed before shape() is called, and the file's bytes
// must stay in place meanwhile.
class Layout {
public:
    bool read(Bytes file)
    {
        file_ = file;
        const auto top = boxesIn(file, true);
        const Box* meta = top ? find(*top, fourcc("meta")) : nullptr;
        if (!meta || meta->body.size() < 4)
            return false;
        // meta starts with four bytes of version and flags before its child boxes.
        const auto boxes = boxesIn(meta->body.subspan(4));
        if (!boxes)
            return false;
        if (const Box* idat = find(*boxes, fourcc("idat")))
            idat_ = idat->body;
        const Box* pitm = find(*boxes, fourcc("pitm"));
        if (!pitm)
            return false;
        Reader p(pitm->body);
        // The inner read takes version and flags, and the version decides whether the item id has
        // 2 or 4 bytes.
        primary_ = static_cast<std::uint32_t>(p.u(p.u(4) >> 24 == 0 ? 2 : 4));
        return p.ok() && readInfo(*boxes) && readLocations(*boxes) && readReferences(*boxes) && readProperties(*boxes);
    }

    // Decoding the primary image and its auxiliary pictures adds to one shape, so the counts and
    // maxima cover both; the canvases are summed, as both are held.
    std::optional<HeifDecodeShape> shape()
    {
        HeifDecodeShape s;
        const auto canvas = decode(primary_, s, 0);
        if (!canvas)
            return std::nullopt;
        s.canvasPixels = *canvas;
        // libheif decodes an alpha picture along with the primary one.
        for (const auto& [from, to] : auxiliary_) {
            if (to == primary_) {
                const auto alpha = decode(from, s, 0);
                if (!alpha)
                    return std::nullopt;
                s.canvasPixels = std::min(kMost, s.canvasPixels + *alpha);
            }
        }
        return s;
    }

private:
    // The canvas of an image decoded, adding its coded images to `s`.
    std::optional<std::int64_t> decode(std::uint32_t id, HeifDecodeShape& s, int depth)
    {
        const auto item = items_.find(id);
        // The depth limit ends references that loop: an image derived from itself comes to depth 5
        // and gives nothing.
        if (item == items_.end() || depth > 4)
            return std::nullopt;
        const std::uint32_t type = item->second.type;
        if (type == fourcc("hvc1")) {
            // A tile referenced many times is read once.
            auto known = coded_.find(id);
            // A failed read is remembered as well, so an unreadable tile is not parsed again.
            if (known == coded_.end())
                known = coded_.emplace(id, codedImage(item->second)).first;
            const std::optional<CodedImage>& image = known->second;
            if (!image)
                return std::nullopt;
            // Counted per reference, not per distinct item: a grid naming one tile four times adds
            // 4.
            ++s.codedImages;
            if (image->largest.pixels >= s.largestCodedPixels) {
                s.largestCodedPixels = image->largest.pixels;
                s.codedPictures = std::max(1, image->pictures);
            }
            s.bytesPerSample = std::max(s.bytesPerSample, image->largest.bytesPerSample);
            s.planeQuarterBytes = std::max(s.planeQuarterBytes, image->largest.quarterBytesPerPixel);
            return image->largest.pixels;
        }
        const auto sources = derivedFrom_.find(id);
        if (sources == derivedFrom_.end() || sources->second.empty())
            return std::nullopt;
        std::int64_t largestSource = 0;
        for (std::uint32_t source : sources->second) {
            const auto canvas = decode(source, s, depth + 1);
            if (!canvas)
                return std::nullopt;
            largestSource = std::max(largestSource, *canvas);
        }
        // An identity derivation only passes its source on, so it is answered before any data is
        // asked for.
        if (type == fourcc("iden"))
            return largestSource;
        const auto data = dataOf(item->second);
        if (!data)
            return std::nullopt;
        Reader r(*data);
        if (type == fourcc("grid")) {
            // Works only after the loop over the sources, which has filled coded_ for them.
            for (std::uint32_t source : sources->second)
                if (!tileAsDeclared(source))
                    s.tileNotAsDeclared = true;
            r.u(1);  // version
            // The lowest flag bit selects 32-bit over 16-bit output sizes.
            const bool wide = (r.u(1) & 1) != 0;
            r.u(2);  // rows and columns
            const std::uint64_t w = r.u(wide ? 4 : 2), h = r.u(wide ? 4 : 2);
            return r.ok() ? std::optional(product(std::int64_t(w), std::int64_t(h))) : std::nullopt;
        }
        if (type == fourcc("iovl")) {
            r.u(1);
            const bool wide = (r.u(1) & 1) != 0;
            r.u(8);  // fill colour
            // The canvas size follows the four 16-bit fill values. With a canvas of 1000000 pixels
            // and a largest source of 300000 the result is 1300000.
            const std::uint64_t w = r.u(wide ? 4 : 2), h = r.u(wide ? 4 : 2);
            // One source at a time is held beside the canvas.
            return r.ok() ? std::optional(std::min(kMost, product(std::int64_t(w), std::int64_t(h)) + largestSource))
                          : std::nullopt;
        }
        return std::nullopt;  // a derivation libheif does not decode
    }

    // libheif steps through a grid by the tiles' declared sizes but pastes
    // each tile at the size it decodes to: a tile coded larger than its ispe
    // box says would spill over its neighbours, from the threads that decode
    // them at once.
    bool tileAsDeclared(std::uint32_t id)
    {
        const auto item = items_.find(id);
        const auto coded = coded_.find(id);
        if (item == items_.end() || coded == coded_.end() || !coded->second)
            return true;  // not a coded tile: its own decode judges it
        for (std::uint32_t index : item->second.properties) {
            if (index < 1 || index > properties_.size() || properties_[index - 1].type != fourcc("ispe"))
                continue;
            Reader r(properties_[index - 1].body);
            r.u(4);  // version and flags
            const std::uint64_t width = r.u(4), height = r.u(4);
            // Parameter sets of differing sizes fail the tile even if the last one fits, as any of
            // them may be used.
            return r.ok() && !coded->second->sizesDiffer && coded->second->width == width &&
                   coded->second->height == height;
        }
        return false;  // a tile without a declared size
    }

    // Collects the parameter sets from the configuration box and then from the item's data. One
    // that cannot be read, or a configuration box without any, gives nothing.
    std::optional<CodedImage> codedImage(const Item& item)
    {
        CodedImage image;
        const Box* hvcC = nullptr;
        for (std::uint32_t index : item.properties)
            if (index >= 1 && index <= properties_.size() && properties_[index - 1].type == fourcc("hvcC"))
                hvcC = &properties_[index - 1];
        if (!hvcC)
            return std::nullopt;
        Reader r(hvcC->body);
        // Skips the fixed part of the configuration; then come arrays, each with a type byte, a
        // 16-bit count and units behind 16-bit lengths.
        r.u(22);
        const std::uint64_t arrays = r.u(1);
        for (std::uint64_t a = 0; a < arrays && r.ok(); ++a) {
            r.u(1);
            const std::uint64_t count = r.u(2);
            for (std::uint64_t n = 0; n < count && r.ok(); ++n) {
                const std::uint64_t length = r.u(2);
                const Bytes rest = r.rest();
                if (length > rest.size() || !take(rest.first(length), image))
                    return std::nullopt;
                r.u(length);
            }
        }
        if (!r.ok() || !image.any)
            return std::nullopt;
        // The data as libheif hands it to the decoder: NAL units after
        // 4-byte lengths; a parameter set there counts as much as one in hvcC.
        const auto data = dataOf(item);
        if (!data)
            return std::nullopt;
        Reader d(*data);
        for (;;) {
            const std::uint64_t length = d.u(4);
            if (!d.ok() || length > d.rest().size())
                break;  // the decoder gets no further either
            if (!take(d.rest().first(length), image))
                return std::nullopt;
            d.u(length);
        }
        return image;
    }

    // Joins the item's extents into one copy, since the data may lie scattered. Method 0 counts
    // offsets from the start of the file, method 1 from the idat body; others are refused.
    std::optional<std::vector<std::uint8_t>> dataOf(const Item& item) const
    {
        if (!item.located)
            return std::nullopt;
        const Bytes source = item.method == 0 ? file_ : item.method == 1 ? idat_ : Bytes{};
        if (item.method > 1)
            return std::nullopt;
        std::vector<std::uint8_t> data;
        for (const auto& [offset, length] : item.extents) {
            const std::uint64_t at = item.base + offset;
            // The first comparison catches a sum of base and offset that wrapped around.
            if (at < item.base || at > source.size())
                return std::nullopt;
            // Length 0 stands for everything up to the end of the source.
            const std::uint64_t n = length == 0 ? source.size() - at : length;
            if (n > source.size() - at)
                return std::nullopt;
            data.insert(data.end(), source.begin() + std::ptrdiff_t(at), source.begin() + std::ptrdiff_t(at + n));
        }
        return data;
    }

    bool readInfo(const std::vector<Box>& boxes)
    {
        const Box* iinf = find(boxes, fourcc("iinf"));
        if (!iinf)
            return false;
        Reader r(iinf->body);
        const bool wide = r.u(4) >> 24 != 0;
        r.u(wide ? 4 : 2);
        const auto entries = boxesIn(r.rest());
        if (!r.ok() || !entries)
            return false;
        for (const Box& infe : *entries) {
            if (infe.type != fourcc("infe"))
                continue;
            Reader e(infe.body);
            const auto version = e.u(4) >> 24;
            // Entries before version 2 have no four-letter item type and are passed over.
            if (version < 2)
                continue;
            const auto id = static_cast<std::uint32_t>(e.u(version == 2 ? 2 : 4));
            e.u(2);
            const auto type = static_cast<std::uint32_t>(e.u(4));
            if (!e.ok())
                return false;
            items_[id].type = type;
        }
        return true;
    }

    bool readLocations(const std::vector<Box>& boxes)
    {
        const Box* iloc = find(boxes, fourcc("iloc"));
        if (!iloc)
            return false;
        Reader r(iloc->body);
        const auto version = r.u(4) >> 24;
        const auto sizes = r.u(2);
        // Field widths in bytes, four bits each: 0x4400 means 4-byte offsets and lengths and no
        // base.
        const std::size_t offsetSize = sizes >> 12 & 15, lengthSize = sizes >> 8 & 15, baseSize = sizes >> 4 & 15;
        const std::size_t indexSize = version == 1 || version == 2 ? sizes & 15 : 0;
        const std::uint64_t count = r.u(version < 2 ? 2 : 4);
        for (std::uint64_t i = 0; i < count && r.ok(); ++i) {
            const auto id = static_cast<std::uint32_t>(r.u(version < 2 ? 2 : 4));
            Item& item = items_[id];
            item.method = version == 1 || version == 2 ? int(r.u(2) & 15) : 0;
            r.u(2);  // data reference
            item.base = r.u(baseSize);
            const std::uint64_t extents = r.u(2);
            item.extents.clear();
            for (std::uint64_t e = 0; e < extents && r.ok(); ++e) {
                r.u(indexSize);
                const std::uint64_t offset = r.u(offsetSize);
                const std::uint64_t length = r.u(lengthSize);
                item.extents.emplace_back(offset, length);
            }
            item.located = true;
        }
        return r.ok();
    }

    bool readReferences(const std::vector<Box>& boxes)
    {
        const Box* iref = find(boxes, fourcc("iref"));
        // A file without references is sound: a single coded picture needs none.
        if (!iref)
            return true;
        Reader r(iref->body);
        const std::size_t idSize = r.u(4) >> 24 == 0 ? 2 : 4;
        const auto references = boxesIn(r.rest());
        if (!r.ok() || !references)
            return false;
        for (const Box& reference : *references) {
            Reader f(reference.body);
            const auto from = static_cast<std::uint32_t>(f.u(idSize));
            const std::uint64_t count = f.u(2);
            std::vector<std::uint32_t> to;
            for (std::uint64_t i = 0; i < count && f.ok(); ++i)
                to.push_back(static_cast<std::uint32_t>(f.u(idSize)));
            if (!f.ok())
                return false;
            // dimg leads from a derived image to its sources, in their order; auxl leads from an
            // auxiliary picture to the image it belongs to.
            if (reference.type == fourcc("dimg"))
                derivedFrom_[from] = std::move(to);
            else if (reference.type == fourcc("auxl"))
                for (std::uint32_t t : to)
                    auxiliary_.emplace_back(from, t);
        }
        return true;
    }

    bool readProperties(const std::vector<Box>& boxes)
    {
        const Box* iprp = find(boxes, fourcc("iprp"));
        if (!iprp)
            return false;
        const auto children = boxesIn(iprp->body);
        const Box* ipco = children ? find(*children, fourcc("ipco")) : nullptr;
        if (!ipco)
            return false;
        const auto listed = boxesIn(ipco->body);
        if (!listed)
            return false;
        // Order matters here, as items name properties by their position, counted from 1.
        properties_ = *listed;
        for (const Box& ipma : *children) {
            if (ipma.type != fourcc("ipma"))
                continue;
            Reader r(ipma.body);
            const auto head = r.u(4);
            const bool wideId = head >> 24 != 0, wideIndex = (head & 1) != 0;
            const std::uint64_t entries = r.u(4);
            for (std::uint64_t i = 0; i < entries && r.ok(); ++i) {
                const auto id = static_cast<std::uint32_t>(r.u(wideId ? 4 : 2));
                const std::uint64_t n = r.u(1);
                for (std::uint64_t k = 0; k < n && r.ok(); ++k) {
                    // The top bit marks a property as essential and is no part of the index: 0x83
                    // in one byte, or 0x8003 in two, is property 3.
                    const auto index = r.u(wideIndex ? 2 : 1) & (wideIndex ? 0x7FFF : 0x7F);
                    items_[id].properties.push_back(static_cast<std::uint32_t>(index));
                }
            }
            if (!r.ok())
                return false;
        }
        return true;
    }

    Bytes file_;
    Bytes idat_;
    std::uint32_t primary_ = 0;
    std::map<std::uint32_t, Item> items_;
    std::map<std::uint32_t, std::optional<CodedImage>> coded_;
    std::vector<Box> properties_;
    std::map<std::uint32_t, std::vector<std::uint32_t>> derivedFrom_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> auxiliary_;
};

}  // namespace

std::optional<HeifDecodeShape> heifDecodeShape(std::span<const std::uint8_t> file)
{
    Layout layout;
    if (!layout.read(file))
        return std::nullopt;
    return layout.shape();
}

}  // namespace fotoschlank
