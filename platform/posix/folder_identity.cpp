/*
 * Identifies a folder by its device and inode numbers, so that two spellings of one path compare
 * equal.
 */
#include "platform/folder_identity.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/posix/at_path.h"

namespace fotoschlank::platform {

Result<FolderIdentity> folderIdentity(const std::string& path)
{
    const posix::AtPath at(path);
    if (at.error())
        return SystemError{at.error()};
    struct stat st {};
    // A link in the last position is not followed: it yields its own identity, not its target's.
    if (::fstatat(at.folder(), at.name(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return SystemError{errno};
    return FolderIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace fotoschlank::platform
