/*
 * Sets the time through the open descriptor, so no path is looked up again.
 */
#include "platform/file_time.h"

#include <cerrno>
#include <ctime>

#include <sys/stat.h>

namespace fotoschlank::platform {

Result<void> setModificationTime(const NativeHandle& file, const FileTime& time)
{
    // Access time comes first, modification time second.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(time.seconds), time.nanoseconds}};
    return resultOf(::futimens(static_cast<int>(file.get()), times) == 0 ? 0 : errno);
}

}  // namespace fotoschlank::platform
