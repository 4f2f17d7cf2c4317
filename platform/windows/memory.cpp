/*
 * Reports the physical memory, or 0 when the system gives no answer; the address space limit is a
 * constant 0.
 */
#include "platform/memory.h"

#include <windows.h>

namespace fotoschlank::platform {

std::int64_t physicalMemoryBytes() noexcept
{
    MEMORYSTATUSEX status{};
    // The call fails unless the size is filled in first.
    status.dwLength = sizeof status;
    if (!::GlobalMemoryStatusEx(&status))
        return 0;
    return static_cast<std::int64_t>(status.ullTotalPhys);
}

std::int64_t addressSpaceLimitBytes() noexcept
{
    return 0;
}

}  // namespace fotoschlank::platform
