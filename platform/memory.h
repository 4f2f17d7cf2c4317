// What the machine has: its physical memory, for the decode's budget.
#pragma once

#include <cstdint>

namespace fotoschlank::platform {

// The machine's physical memory in bytes; 0 when the system does not say.
std::int64_t physicalMemoryBytes() noexcept;

}  // namespace fotoschlank::platform
