#include "platform/cores.h"

#include <thread>

#include <sched.h>

namespace fotoschlank::platform {

unsigned usableCores() noexcept
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0)
            return static_cast<unsigned>(count);
    }
    // More processors than the set holds, or no answer: what the system has.
    const unsigned all = std::thread::hardware_concurrency();
    return all > 0 ? all : 1;
}

}  // namespace fotoschlank::platform
