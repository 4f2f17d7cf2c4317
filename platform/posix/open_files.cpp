#include "platform/open_files.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/resource.h>

#include "platform/posix/at_path.h"

namespace fotoschlank::platform {

std::int64_t openFilesLeft(std::int64_t enough) noexcept
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return enough;
    // A new descriptor takes the lowest free number below the limit: count
    // the free ones from the bottom, no further than needed.
    std::int64_t left = 0;
    for (rlim_t fd = 0; fd < limit.rlim_cur && left < enough; ++fd) {
        if (::fcntl(static_cast<int>(fd), F_GETFD) == -1 && errno == EBADF)
            ++left;
    }
    return left;
}

int filesOpenOnTheWayTo(const std::string& path) noexcept
{
    return posix::AtPath::foldersHeldFor(path);
}

}  // namespace fotoschlank::platform
