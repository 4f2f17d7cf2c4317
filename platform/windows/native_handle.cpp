/*
 * Closes the handle on request and returns the system's error if that fails; an invalid handle
 * counts as success.
 */
#include "platform/native_handle.h"

#include <windows.h>

namespace fotoschlank::platform {

Result<void> NativeHandle::close() noexcept
{
    const Value value = release();
    if (value == kInvalid)
        return {};
    return resultOf(::CloseHandle(reinterpret_cast<HANDLE>(value)) ? 0 : static_cast<int>(::GetLastError()));
}

}  // namespace fotoschlank::platform
