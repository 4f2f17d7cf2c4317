// Which folder an entry is, whatever path leads to it: device and inode on
// POSIX systems, volume serial number and file index on Windows. A walk over
// a folder tree compares them, so that a folder it has entered already (a
// bind mount of a folder above, say) is not entered again and the walk ends.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

#include "platform/result.h"

namespace fotoschlank::platform {

struct FolderIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;

    auto operator<=>(const FolderIdentity&) const = default;
};

// The identity of the entry at `path` itself (a link is not followed).
Result<FolderIdentity> folderIdentity(const std::string& path);

}  // namespace fotoschlank::platform
