/*
 * Looks at, creates, removes and renames entries through *at() system calls. Each path first
 * becomes a posix::AtPath, which may hold open the folder that the call's name is relative to, so
 * it has to live until the call returns. An error on the way there ends the function before the
 * call.
 */
#include "platform/file_system.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/at_path.h"

namespace fotoschlank::platform {

EntryKind entryKind(const std::string& path, bool followLinks)
{
    const posix::AtPath at(path);
    struct stat st {};
    // Every failure reads as Missing, a denied search of a folder above included.
    if (at.error() || ::fstatat(at.folder(), at.name(), &st, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
        return EntryKind::Missing;
    if (S_ISREG(st.st_mode))
        return EntryKind::File;
    return S_ISDIR(st.st_mode) ? EntryKind::Folder : EntryKind::Other;
}

bool mayListFolder(const std::string& path)
{
    // Reading gives the names, searching their status.
    const posix::AtPath at(path);
    // With flags 0 the real user and group IDs are checked, not the effective ones.
    return !at.error() && ::faccessat(at.folder(), at.name(), R_OK | X_OK, 0) == 0;
}

Result<void> makeFolder(const std::string& path)
{
    const posix::AtPath at(path);
    if (at.error())
        return SystemError{at.error()};
    // The umask takes bits from 0777: 022 leaves 0755.
    return resultOf(::mkdirat(at.folder(), at.name(), 0777) == 0 ? 0 : errno);
}

Result<void> removeFile(const std::string& path)
{
    const posix::AtPath at(path);
    if (at.error())
        return SystemError{at.error()};
    return resultOf(::unlinkat(at.folder(), at.name(), 0) == 0 ? 0 : errno);
}

Result<void> removeEmptyFolder(const std::string& path)
{
    const posix::AtPath at(path);
    if (at.error())
        return SystemError{at.error()};
    return resultOf(::unlinkat(at.folder(), at.name(), AT_REMOVEDIR) == 0 ? 0 : errno);
}

Result<void> renameWithoutReplacing(const std::string& from, const std::string& to)
{
    // A dangling link at `to` also counts as taken: unfollowed, it is Other.
    if (entryKind(to, false) != EntryKind::Missing)
        return SystemError{EEXIST};
    const posix::AtPath source(from);
    const posix::AtPath target(to);
    if (source.error() || target.error())
        return SystemError{source.error() ? source.error() : target.error()};
    if (::renameat2(source.folder(), source.name(), target.folder(), target.name(), RENAME_NOREPLACE) == 0)
        return {};
    // File systems without RENAME_NOREPLACE: the check above has to do.
    if (errno == EINVAL && ::renameat(source.folder(), source.name(), target.folder(), target.name()) == 0)
        return {};
    // errno is from the last rename tried: renameat after EINVAL, otherwise renameat2.
    return SystemError{errno};
}

}  // namespace fotoschlank::platform
