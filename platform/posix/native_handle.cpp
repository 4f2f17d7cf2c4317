/*
 * Closes a descriptor at most once: release() gives it up first, so even a failed close leaves
 * nothing to close again.
 */
#include "platform/native_handle.h"

#include <cerrno>

#include <unistd.h>

namespace fotoschlank::platform {

Result<void> NativeHandle::close() noexcept
{
    const Value fd = release();
    return resultOf(fd >= 0 && ::close(static_cast<int>(fd)) != 0 ? errno : 0);
}

}  // namespace fotoschlank::platform
