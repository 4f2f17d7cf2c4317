// What every call of the platform layer that can fail gives back: its value,
// or the system error that kept it from one (platform/system_error.h). One
// shape for the whole layer; runtime/system_errors.h turns the error into the
// program's German exceptions and texts.
#pragma once

#include <optional>
#include <utility>

#include "platform/system_error.h"

namespace fotoschlank::platform {

// A system error as a result: `return SystemError{errno};`.
struct SystemError {
    int code = 0;
};

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    // Without a value there is always an error: a failed call whose system
    // gave no code (errno still 0) counts as an I/O error.
    Result(SystemError error) : error_(error.code != 0 ? error.code : kErrorWithoutReason) {}

    bool ok() const noexcept { return value_.has_value(); }
    explicit operator bool() const noexcept { return ok(); }
    // 0 when there is a value.
    int error() const noexcept { return error_; }

    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }
    T&& operator*() && { return std::move(*value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

private:
    std::optional<T> value_;
    int error_ = 0;
};

// Success without a value, or the system error.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(SystemError error) : error_(error.code) {}

    bool ok() const noexcept { return error_ == 0; }
    explicit operator bool() const noexcept { return ok(); }
    int error() const noexcept { return error_; }

private:
    int error_ = 0;
};

// The error of a call that reports one as a number, 0 meaning none.
inline Result<void> resultOf(int error)
{
    return SystemError{error};
}

}  // namespace fotoschlank::platform
