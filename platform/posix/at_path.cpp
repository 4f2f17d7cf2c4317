#include "platform/posix/at_path.h"

#include <cerrno>
#include <climits>

#include <fcntl.h>

namespace fotoschlank::platform::posix {

namespace {

// Below PATH_MAX with room for the terminator.
constexpr std::size_t kLongestStretch = PATH_MAX - 1;

bool takenInOneCall(const std::string& path)
{
    return path.size() <= kLongestStretch || path.find_last_not_of('/') == std::string::npos;
}

}  // namespace

int AtPath::foldersHeldFor(const std::string& path) noexcept
{
    // A folder opened relative to the one before, which closes only then.
    return takenInOneCall(path) ? 0 : 2;
}

AtPath::AtPath(const std::string& path)
{
    const std::size_t last = path.find_last_not_of('/');
    if (takenInOneCall(path)) {
        name_ = path;
        return;
    }
    const std::size_t slash = path.rfind('/', last);
    name_ = path.substr(slash + 1, last - slash);
    if (name_.size() > kLongestStretch) {
        error_ = ENAMETOOLONG;
        return;
    }

    // The folder part, opened in stretches that end at a separator.
    const std::string folder = path.substr(0, slash == 0 ? 1 : slash);
    std::size_t begin = 0;
    while (begin < folder.size()) {
        std::size_t end = folder.size();
        if (end - begin > kLongestStretch) {
            end = folder.rfind('/', begin + kLongestStretch);
            if (end == std::string::npos || end <= begin) {
                error_ = ENAMETOOLONG;  // one name longer than any path
                return;
            }
        }
        // Only the first stretch of an absolute path starts at "/".
        const std::string stretch(folder, begin, end - begin);
        const int at = folder_.valid() ? static_cast<int>(folder_.get()) : AT_FDCWD;
        NativeHandle next(::openat(at, stretch.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!next.valid()) {
            error_ = errno;
            return;
        }
        folder_ = std::move(next);
        begin = end;
        while (begin < folder.size() && folder[begin] == '/')
            ++begin;
    }
}

int AtPath::folder() const noexcept
{
    return folder_.valid() ? static_cast<int>(folder_.get()) : AT_FDCWD;
}

}  // namespace fotoschlank::platform::posix
