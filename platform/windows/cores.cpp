/*
 * Counts the processors this process may run on from its affinity mask, falling back to the
 * standard library's count, and answers at least 1.
 */
#include "platform/cores.h"

#include <bit>
#include <thread>

#include <windows.h>

namespace fotoschlank::platform {

unsigned usableCores() noexcept
{
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
        return static_cast<unsigned>(std::popcount(static_cast<unsigned long long>(process)));
    const unsigned all = std::thread::hardware_concurrency();
    return all > 0 ? all : 1;
}

}  // namespace fotoschlank::platform
