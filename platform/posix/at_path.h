// A path as the *at() system calls take it, whatever its length. The system
// takes at most PATH_MAX (4096) bytes in one call; a longer path is reached
// by opening its folders a stretch at a time, each relative to the one
// before, and naming only its last part relative to the folder above it.
// So the depth of a folder never matters. Internal to the POSIX side.
#pragma once

#include <string>

#include "platform/native_handle.h"

namespace fotoschlank::platform::posix {

class AtPath {
public:
    explicit AtPath(const std::string& path);

    // How many folders reaching `path` holds open at most at one time
    // (beside what is then opened there): 0 for a path taken in one call.
    static int foldersHeldFor(const std::string& path) noexcept;

    // 0, or the system error of a folder on the way (missing, no folder, no
    // right to enter it); then nothing may be done with the path.
    int error() const noexcept { return error_; }

    // The folder to name the last part relative to (AT_FDCWD for a short
    // path), and that part: for a short path the whole path.
    int folder() const noexcept;
    const char* name() const noexcept { return name_.c_str(); }

private:
    NativeHandle folder_;
    std::string name_;
    int error_ = 0;
};

}  // namespace fotoschlank::platform::posix
