// Who may read, write and run a file, as a source has it and its output
// takes it over, each system its own way. POSIX systems: the read, write and
// execute bits of user, group and others, which an output gets as the
// source has them (limited by the umask). Windows: rights come from the
// folder's access list, which an output inherits like any new file; the
// source's read-only attribute shows as bits without write, and is not
// taken over.
#pragma once

namespace fotoschlank::platform {

struct FilePermissions {
    unsigned bits = 0;  // rwx for user, group and others (0777 at most)

    bool operator==(const FilePermissions&) const = default;
};

}  // namespace fotoschlank::platform
