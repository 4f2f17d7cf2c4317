// Ownership of one open system handle (a file descriptor on POSIX systems, a
// HANDLE on Windows): closed when the owner goes, movable, never copied.
// Every file and folder the program opens is held by one of these.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/result.h"

namespace fotoschlank::platform {

class NativeHandle {
public:
    using Value = std::intptr_t;
    // Both systems' "no handle": -1 and INVALID_HANDLE_VALUE.
    static constexpr Value kInvalid = -1;

    NativeHandle() = default;
    explicit NativeHandle(Value value) noexcept : value_(value) {}
    ~NativeHandle() { static_cast<void>(close()); }

    NativeHandle(NativeHandle&& other) noexcept : value_(other.release()) {}
    NativeHandle& operator=(NativeHandle&& other) noexcept
    {
        if (this != &other) {
            static_cast<void>(close());
            value_ = other.release();
        }
        return *this;
    }
    NativeHandle(const NativeHandle&) = delete;
    NativeHandle& operator=(const NativeHandle&) = delete;

    bool valid() const noexcept { return value_ != kInvalid; }
    Value get() const noexcept { return value_; }

    // Gives up ownership without closing.
    Value release() noexcept { return std::exchange(value_, kInvalid); }

    // Closes now and reports the system error of closing; nothing open
    // closes without one. It matters after writing: a network file system
    // may report a failed write only here.
    Result<void> close() noexcept;

private:
    Value value_ = kInvalid;
};

}  // namespace fotoschlank::platform
