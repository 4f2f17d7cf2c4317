// What the machine has and the process may take: its physical memory and
// its address space, for the decode's budget.
#pragma once

#include <cstdint>

namespace fotoschlank::platform {

// The machine's physical memory in bytes; 0 when the system does not say.
std::int64_t physicalMemoryBytes() noexcept;

// The address space this process may take in bytes, as far as it is limited
// (POSIX systems: RLIMIT_AS, `ulimit -v`); 0 when it is not. Windows sets a
// process no such limit.
std::int64_t addressSpaceLimitBytes() noexcept;

}  // namespace fotoschlank::platform
