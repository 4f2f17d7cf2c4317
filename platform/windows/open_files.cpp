#include "platform/open_files.h"

namespace fotoschlank::platform {

// Handles are limited only by the memory of the system, far beyond a run's.
std::int64_t openFilesLeft(std::int64_t enough) noexcept
{
    return enough;
}

int filesOpenOnTheWayTo(const std::string&) noexcept
{
    return 0;
}

}  // namespace fotoschlank::platform
