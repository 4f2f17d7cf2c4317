/*
 * Turns TIFF bytes into lists of entries and back. One DirectoryReader reads all three
 * directories, so its set of visited offsets and its sum of value bytes cover the whole structure;
 * pointers come back apart from the entries and decide what is read next. The Writer appends to a
 * single buffer in file order and leaves a zero for each pointer, patched once the next
 * directory's place is known. Values travel as raw bytes and are not swapped, so entries have to
 * be written in the byte order they were read in.
 */
#include "engine/exif_tiff.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace fotoschlank {

namespace {

using tiff_internal::TiffReader;

constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kEntryBytes = 12;

// Bytes of one value of a TIFF type; 0 for a type this reader does not know.
std::uint32_t typeSize(std::uint32_t type)
{
    switch (type) {
    case 1:  // BYTE
    case 2:  // ASCII
    case 6:  // SBYTE
    case 7:  // UNDEFINED
        return 1;
    case 3:  // SHORT
    case 8:  // SSHORT
        return 2;
    case 4:   // LONG
    case 9:   // SLONG
    case 11:  // FLOAT
    case 13:  // IFD
        return 4;
    case 5:   // RATIONAL
    case 10:  // SRATIONAL
    case 12:  // DOUBLE
        return 8;
    default:
        return 0;
    }
}

// Keeps a reference to the TiffReader, which has to outlive it. A failed read() can leave some
// entries in `out`, so the caller drops the whole result.
class DirectoryReader {
public:
    explicit DirectoryReader(const TiffReader& r) : r_(r) {}

    // Reads the directory at `offset` into `out`; the pointers it holds to
    // the directories in `follow` are returned through `pointers`.
    bool read(std::uint32_t offset, TiffDirectory& out, std::span<const std::uint16_t> follow,
              std::vector<std::pair<std::uint16_t, std::uint32_t>>& pointers)
    {
        // An offset below 8 would lie inside the header. insert() reports an offset seen before,
        // which ends loops such as an interoperability pointer that leads back to IFD0.
        if (offset < kHeaderBytes || !visited_.insert(offset).second || !r_.has(offset, 2))
            return false;
        const std::uint32_t count = r_.u16(offset);
        // The whole table is checked here at once, so the reads of single entries below need no
        // check; 64-bit sums keep offset and length from wrapping.
        if (!r_.has(std::uint64_t{offset} + 2, std::uint64_t{count} * kEntryBytes))
            return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t at = offset + 2 + std::size_t(i) * kEntryBytes;
            TiffEntry entry;
            entry.tag = static_cast<std::uint16_t>(r_.u16(at));
            entry.type = static_cast<std::uint16_t>(r_.u16(at + 2));
            entry.count = r_.u32(at + 4);
            // Pointers go to the caller and not into `out`, so an old offset can't be written out
            // again by mistake.
            if (std::find(follow.begin(), follow.end(), entry.tag) != follow.end()) {
                pointers.emplace_back(entry.tag, r_.u32(at + 8));
                continue;
            }
            if (entry.tag == exif_tag::kGpsPointer || entry.tag == exif_tag::kExifPointer ||
                entry.tag == exif_tag::kInteropPointer)
                continue;  // a pointer where it does not belong: never followed, never written
            const std::uint32_t size = typeSize(entry.type);
            if (size == 0)
                continue;
            // In 32 bits, 0x20000000 RATIONALs of 8 bytes would wrap to 0 and pass as an empty
            // value.
            const std::uint64_t bytes = std::uint64_t{entry.count} * size;
            // Summed before copying, because many entries may point at the same bytes: ten entries
            // sharing one 10000-byte value would need 100000 bytes from a small file.
            valueBytes_ += bytes;
            if (valueBytes_ > kMaxExifTiffBytes)
                return false;
            // Up to four bytes sit in the entry itself: two SHORTs are read at + 8, three SHORTs
            // (six bytes) at the offset stored there.
            const std::uint64_t valueAt = bytes <= 4 ? at + 8 : r_.u32(at + 8);
            if (!r_.has(valueAt, bytes))
                return false;
            const auto* begin = r_.bytes().data() + valueAt;
            entry.value.assign(begin, begin + bytes);
            out.push_back(std::move(entry));
        }
        return true;
    }

private:
    const TiffReader& r_;
    std::set<std::uint32_t> visited_;
    std::uint64_t valueBytes_ = 0;
};

std::optional<std::uint32_t> pointerTo(const std::vector<std::pair<std::uint16_t, std::uint32_t>>& pointers,
                                       std::uint16_t tag)
{
    for (const auto& [t, offset] : pointers)
        if (t == tag)
            return offset;
    return std::nullopt;
}

class Writer {
public:
    explicit Writer(bool bigEndian) : bigEndian_(bigEndian) {}

    void u16(std::uint32_t v)
    {
        if (bigEndian_) {
            out_.push_back(static_cast<std::uint8_t>(v >> 8));
            out_.push_back(static_cast<std::uint8_t>(v));
        } else {
            out_.push_back(static_cast<std::uint8_t>(v));
            out_.push_back(static_cast<std::uint8_t>(v >> 8));
        }
    }
    void u32(std::uint32_t v)
    {
        if (bigEndian_) {
            u16(v >> 16);
            u16(v & 0xFFFF);
        } else {
            u16(v & 0xFFFF);
            u16(v >> 16);
        }
    }
    // Encodes through a second Writer, so the byte order is decided in one place. The four bytes
    // at `at` must already have been written.
    void patch32(std::size_t at, std::uint32_t v)
    {
        Writer w(bigEndian_);
        w.u32(v);
        std::memcpy(out_.data() + at, w.out_.data(), 4);
    }
    std::vector<std::uint8_t>& bytes() { return out_; }

    // Writes a directory with its values; the value of the entry tagged
    // `pointerTag` (if any) is left for patching: its offset is returned.
    std::size_t directory(TiffDirectory entries, std::uint16_t pointerTag)
    {
        // The sort is stable so that equal tags stay in their given order and unique() keeps the
        // first of them.
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.tag < b.tag; });
        entries.erase(
            std::unique(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.tag == b.tag; }),
            entries.end());
        const std::size_t start = out_.size();
        // The count takes 2 bytes, each entry 12 and the final offset 4: with two entries at
        // offset 8, the first long value goes to 8 + 2 + 24 + 4 = 38.
        std::size_t valuesAt = start + 2 + entries.size() * kEntryBytes + 4;
        // Stays 0 when no entry has the tag, so callers patch only after adding the pointer entry
        // themselves.
        std::size_t pointerAt = 0;
        u16(static_cast<std::uint32_t>(entries.size()));
        for (const TiffEntry& e : entries) {
            u16(e.tag);
            u16(e.type);
            u32(e.count);
            if (e.tag == pointerTag)
                pointerAt = out_.size();
            if (e.value.size() <= 4) {
                // Short values start at the first byte of the field and are padded behind, in both
                // byte orders.
                out_.insert(out_.end(), e.value.begin(), e.value.end());
                out_.insert(out_.end(), 4 - e.value.size(), 0);
            } else {
                u32(static_cast<std::uint32_t>(valuesAt));
                // Has to advance exactly as the second loop appends, padding included: a value of
                // 7 bytes takes 8. Otherwise later offsets would point at the wrong bytes.
                valuesAt += e.value.size() + (e.value.size() & 1);
            }
        }
        u32(0);  // no further directory
        for (const TiffEntry& e : entries) {
            if (e.value.size() > 4) {
                out_.insert(out_.end(), e.value.begin(), e.value.end());
                if (e.value.size() & 1)
                    out_.push_back(0);
            }
        }
        return pointerAt;
    }

private:
    bool bigEndian_;
    std::vector<std::uint8_t> out_;
};

}  // namespace

std::optional<bool> tiff_internal::TiffReader::bigEndianOf(std::span<const std::uint8_t> tiff)
{
    if (tiff.size() < kHeaderBytes)
        return std::nullopt;
    if (std::memcmp(tiff.data(), "II*\0", 4) == 0)
        return false;
    if (std::memcmp(tiff.data(), "MM\0*", 4) == 0)
        return true;
    return std::nullopt;
}

std::optional<ExifDirectories> readExifDirectories(std::span<const std::uint8_t> tiff)
{
    const std::optional<bool> bigEndian = TiffReader::bigEndianOf(tiff);
    if (!bigEndian)
        return std::nullopt;
    const TiffReader r(tiff, *bigEndian);
    DirectoryReader reader(r);
    ExifDirectories result;
    result.bigEndian = *bigEndian;

    std::vector<std::pair<std::uint16_t, std::uint32_t>> pointers;
    const std::uint16_t fromIfd0[] = {exif_tag::kExifPointer};
    if (!reader.read(r.u32(4), result.ifd0, fromIfd0, pointers))
        return std::nullopt;
    // The interoperability directory is reached only through the Exif one, so without this pointer
    // both stay empty.
    const auto exifAt = pointerTo(pointers, exif_tag::kExifPointer);
    if (!exifAt)
        return result;
    pointers.clear();
    const std::uint16_t fromExif[] = {exif_tag::kInteropPointer};
    if (!reader.read(*exifAt, result.exif, fromExif, pointers))
        return std::nullopt;
    const auto interopAt = pointerTo(pointers, exif_tag::kInteropPointer);
    pointers.clear();
    if (interopAt && !reader.read(*interopAt, result.interop, {}, pointers))
        return std::nullopt;
    return result;
}

std::optional<std::vector<std::uint8_t>> writeExifDirectories(const ExifDirectories& directories)
{
    Writer w(directories.bigEndian);
    // The writer's own buffer, so out.size() is at each moment the offset at which the next
    // directory will start.
    auto& out = w.bytes();
    out.insert(out.end(), {directories.bigEndian ? std::uint8_t('M') : std::uint8_t('I'),
                           directories.bigEndian ? std::uint8_t('M') : std::uint8_t('I')});
    // Written as a number so that it becomes "*\0" after II and "\0*" after MM, the forms
    // bigEndianOf() accepts.
    w.u16(42);
    w.u32(kHeaderBytes);

    const bool withExif = !directories.exif.empty();
    const bool withInterop = withExif && !directories.interop.empty();
    TiffDirectory ifd0 = directories.ifd0;
    // The pointer goes in as an ordinary entry, so that directory() sorts it into its place; its 0
    // is a placeholder.
    if (withExif)
        ifd0.push_back(longEntry(directories.bigEndian, exif_tag::kExifPointer, 0));
    const std::size_t exifPointerAt = w.directory(std::move(ifd0), exif_tag::kExifPointer);
    if (withExif) {
        // Must come before the Exif directory is written, while out.size() is still its start.
        w.patch32(exifPointerAt, static_cast<std::uint32_t>(out.size()));
        TiffDirectory exif = directories.exif;
        if (withInterop)
            exif.push_back(longEntry(directories.bigEndian, exif_tag::kInteropPointer, 0));
        const std::size_t interopPointerAt = w.directory(std::move(exif), exif_tag::kInteropPointer);
        if (withInterop) {
            w.patch32(interopPointerAt, static_cast<std::uint32_t>(out.size()));
            w.directory(directories.interop, 0);
        }
    }
    if (out.size() > kMaxExifTiffBytes)
        return std::nullopt;
    // `out` is a reference, so without the move the whole buffer would be copied.
    return std::move(out);
}

TiffEntry shortEntry(bool bigEndian, std::uint16_t tag, std::uint16_t value)
{
    Writer w(bigEndian);
    w.u16(value);
    return {tag, tiff_type::kShort, 1, std::move(w.bytes())};
}

TiffEntry longEntry(bool bigEndian, std::uint16_t tag, std::uint32_t value)
{
    Writer w(bigEndian);
    w.u32(value);
    return {tag, tiff_type::kLong, 1, std::move(w.bytes())};
}

const TiffEntry* findEntry(const TiffDirectory& directory, std::uint16_t tag)
{
    for (const TiffEntry& e : directory)
        if (e.tag == tag)
            return &e;
    return nullptr;
}

std::optional<std::uint32_t> unsignedValue(const TiffEntry& entry, bool bigEndian)
{
    // The value still has the structure's byte order, so `bigEndian` has to be that of the
    // directories the entry came from. The has() checks catch an entry with a count of 0, whose
    // value is empty.
    const TiffReader r(entry.value, bigEndian);
    if (entry.type == tiff_type::kShort && r.has(0, 2))
        return r.u16(0);
    if (entry.type == tiff_type::kLong && r.has(0, 4))
        return r.u32(0);
    return std::nullopt;
}

}  // namespace fotoschlank
