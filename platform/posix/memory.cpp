/*
 * Reports the machine's physical memory and the process's address space limit in bytes, with 0 for
 * a figure that is unavailable or, for the limit, not set.
 */
#include "platform/memory.h"

#include <limits>

#include <sys/resource.h>
#include <unistd.h>

namespace fotoschlank::platform {

std::int64_t physicalMemoryBytes() noexcept
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return std::int64_t{pages} * pageSize;
}

std::int64_t addressSpaceLimitBytes() noexcept
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 0;
    // rlim_t is unsigned: a limit above this would turn negative in the signed result.
    constexpr auto kLargest = static_cast<rlim_t>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::int64_t>(limit.rlim_cur < kLargest ? limit.rlim_cur : kLargest);
}

}  // namespace fotoschlank::platform
