#include "engine/shrink.h"

#include <cerrno>
#include <new>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/atomic_file.h"
#include "engine/downscale.h"
#include "engine/fit_to_limit.h"
#include "engine/jpeg_decode.h"
#include "engine/jpeg_encode.h"
#include "engine/orientation.h"
#include "engine/quality_search.h"
#include "engine/source_file.h"
#include "runtime/errors.h"
#include "runtime/str_to_int.h"
#include "runtime/system_errors.h"

namespace fotoschlank {

namespace {

// Opens the source for reading only (a read-only photo is shrunk like any
// other), takes its length and closes it again.
std::int64_t measureSource(const std::string& quelle)
{
    const int fd = ::open(quelle.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throwInOutError(errno);
    struct stat st {};
    int failure = 0;
    if (::fstat(fd, &st) != 0)
        failure = errno;
    else if (S_ISDIR(st.st_mode))
        failure = EISDIR;  // a folder named *.jpg: "Dateizugriff verweigert"
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure != 0)
        throwInOutError(failure);
    return static_cast<std::int64_t>(st.st_size);
}

std::vector<std::uint8_t> readWholeFile(const std::string& quelle)
{
    SourceFile source(quelle);
    std::vector<std::uint8_t> bytes;
    try {
        // One byte more than its length, so that the end is seen in one go.
        bytes.resize(static_cast<std::size_t>(source.size()) + 1);
        std::size_t used = 0;
        for (;;) {
            if (used == bytes.size())
                bytes.resize(bytes.size() * 2);
            const std::size_t n = source.read(bytes.data() + used, bytes.size() - used);
            if (n == 0)
                break;
            used += n;
        }
        bytes.resize(used);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory("Expandieren des Speicher-Stream wegen Speichermangel nicht möglich");
    }
    return bytes;
}

std::int64_t sizeTargetBytes(const FieldTexts& fields)
{
    return std::int64_t{StrToInt(fields.sizeTargetKb())} * 1000;
}

// Decodes the source and brings it upright and within the pixel limit.
//
// The limit that counts is the one read after decoding, so that an invalid
// one is reported only after the picture was decoded. To spare the full-size
// bitmap, the field is looked at once before as well, and the rows are
// reduced while they are decoded; should the reading after decoding ask for
// another size, the file is decoded again (the pixels are the same either way).
Picture decodeUprightWithinLimit(const std::vector<std::uint8_t>& bytes, const FieldTexts& fields)
{
    std::optional<int> early;
    try {
        early = StrToInt(fields.pixelLimit());
    } catch (const EConvertError&) {
        // Reported at the reading after decoding, if still invalid then.
    }
    auto planFor = [](std::optional<int> limit) -> ReductionPlan {
        if (!limit)
            return {};
        return [l = *limit](int orientation, int width, int height) {
            return storedSizeWithinLimit(orientation, width, height, l);
        };
    };

    DecodedJpeg decoded = decodeJpeg(bytes.data(), bytes.size(), planFor(early));
    const int limit = StrToInt(fields.pixelLimit());
    if (!decoded.reduced)
        return AendereBildGroesse(std::move(decoded.picture), decoded.orientation, limit);
    const PictureSize reducedTo{decoded.picture.width(), decoded.picture.height()};
    if (storedSizeWithinLimit(decoded.orientation, decoded.frame.width, decoded.frame.height, limit) != reducedTo) {
        decoded = decodeJpeg(bytes.data(), bytes.size(), planFor(limit));
        if (!decoded.reduced)
            return AendereBildGroesse(std::move(decoded.picture), decoded.orientation, limit);
    }
    return orient(std::move(decoded.picture), decoded.orientation);
}

}  // namespace

ShrinkResult VerkleinereDatei(const std::string& Quelle, const std::string& Ziel, const FieldTexts& fields)
{
    const std::int64_t length = measureSource(Quelle);
    const std::int64_t target = sizeTargetBytes(fields);

    ShrinkResult result;
    if (length <= target) {
        try {
            result.bytes = copyFileAtomically(Quelle, Ziel);
        } catch (const Error& e) {
            result.copyFailed = true;
            result.copyError = e.what();
        }
        return result;
    }

    Picture picture;
    {
        const std::vector<std::uint8_t> bytes = readWholeFile(Quelle);
        picture = decodeUprightWithinLimit(bytes, fields);
    }

    std::vector<std::uint8_t> buffer;
    const SearchResult search = searchQuality(sizeTargetBytes(fields), [&](int quality) {
        encodeJpeg(picture, quality, buffer);
        return static_cast<std::uint64_t>(buffer.size());
    });
    writeFileAtomically(Ziel, buffer.data(), buffer.size());

    result.reencoded = true;
    result.quality = search.quality;
    result.bytes = buffer.size();
    result.width = picture.width();
    result.height = picture.height();
    return result;
}

}  // namespace fotoschlank
