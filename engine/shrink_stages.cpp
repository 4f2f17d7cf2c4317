#include "engine/shrink_stages.h"

#include <cerrno>
#include <new>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/atomic_file.h"
#include "engine/fit_to_limit.h"
#include "engine/jpeg_encode.h"
#include "engine/orientation.h"
#include "engine/quality_search.h"
#include "engine/source_file.h"
#include "runtime/errors.h"
#include "runtime/system_errors.h"

namespace fotoschlank {

namespace {

ReductionPlan planFor(std::optional<int> limit)
{
    // A limit below 1 is refused after decoding; the rows stay as they are.
    if (!limit || *limit < 1)
        return {};
    return [l = *limit](int orientation, int width, int height) {
        return storedSizeWithinLimit(orientation, width, height, l);
    };
}

}  // namespace

std::int64_t measureSource(const std::string& source)
{
    const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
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

std::uint64_t copySource(const std::string& source, const std::string& target)
{
    try {
        return copyFileAtomically(source, target);
    } catch (const Error& e) {
        throw ECopyError(e.what());
    }
}

std::vector<std::uint8_t> readSource(const std::string& source)
{
    SourceFile file(source);
    std::vector<std::uint8_t> bytes;
    try {
        // One byte more than its length, so that the end is seen in one go.
        bytes.resize(static_cast<std::size_t>(file.size()) + 1);
        std::size_t used = 0;
        for (;;) {
            if (used == bytes.size())
                bytes.resize(bytes.size() * 2);
            const std::size_t n = file.read(bytes.data() + used, bytes.size() - used);
            if (n == 0)
                break;
            used += n;
        }
        bytes.resize(used);
    } catch (const std::bad_alloc&) {
        throw streamOutOfMemory();
    }
    return bytes;
}

DecodedJpeg decodeSource(const std::vector<std::uint8_t>& bytes, std::optional<int> earlyLimit)
{
    return decodeJpeg(bytes.data(), bytes.size(), planFor(earlyLimit));
}

UprightPicture uprightWithinLimit(DecodedJpeg decoded, const std::vector<std::uint8_t>& bytes, int limit)
{
    if (limit < 1)
        throw pixelLimitTooSmall();
    if (decoded.reduced &&
        storedSizeWithinLimit(decoded.orientation, decoded.frame.width, decoded.frame.height, limit) !=
            PictureSize{decoded.picture.width(), decoded.picture.height()})
        decoded = decodeSource(bytes, limit);
    UprightPicture result;
    result.warnings = decoded.warnings;
    result.picture = decoded.reduced ? orient(std::move(decoded.picture), decoded.orientation)
                                     : AendereBildGroesse(std::move(decoded.picture), decoded.orientation, limit);
    return result;
}

SavedEncoding saveWithinTarget(const Picture& picture, std::int64_t targetBytes, const std::string& target)
{
    std::vector<std::uint8_t> buffer;
    const SearchResult search = searchQuality(targetBytes, [&](int quality) {
        encodeJpeg(picture, quality, buffer);
        return static_cast<std::uint64_t>(buffer.size());
    });
    writeFileAtomically(target, buffer.data(), buffer.size());
    return {search.quality, buffer.size()};
}

ShrinkResult copiedResult(std::uint64_t bytes)
{
    ShrinkResult result;
    result.bytes = bytes;
    return result;
}

ShrinkResult reencodedResult(const UprightPicture& upright, const SavedEncoding& saved)
{
    ShrinkResult result;
    result.reencoded = true;
    result.quality = saved.quality;
    result.bytes = saved.bytes;
    result.width = upright.picture.width();
    result.height = upright.picture.height();
    result.warnings = upright.warnings;
    return result;
}

}  // namespace fotoschlank
