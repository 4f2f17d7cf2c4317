#include "platform/memory.h"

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

}  // namespace fotoschlank::platform
