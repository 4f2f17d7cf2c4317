// How many cores this process may run on.
#pragma once

namespace fotoschlank::platform {

// The processors the process may be scheduled on (its affinity, so that a
// program started under taskset sees what it was given); at least 1.
unsigned usableCores() noexcept;

}  // namespace fotoschlank::platform
