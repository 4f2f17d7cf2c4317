// The entries of one folder as the system lists them, in no order. Hidden
// entries stay out: names starting with "." on POSIX systems; on Windows
// those with the hidden or system attribute. "." and ".." never appear.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/result.h"

namespace fotoschlank::platform {

struct FolderEntry {
    std::string name;
    // Its status could be read (a dangling link's own status counts).
    bool known = false;
    // What a link leads to decides folder or file.
    bool isFolder = false;
    std::uint64_t size = 0;
    std::int64_t modifiedMilliseconds = 0;  // since 1970-01-01 UTC
};

// Lists the folder at the absolute `path`, or gives the system error of a
// folder that cannot be listed.
Result<std::vector<FolderEntry>> listFolder(const std::string& path);

}  // namespace fotoschlank::platform
