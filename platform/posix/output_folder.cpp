#include "platform/output_folder.h"

#include <cerrno>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/at_path.h"
#include "platform/temporary_file_names.h"
#include "platform/temporary_names.h"

namespace fotoschlank::platform {

namespace {

// A temporary file: the folder's descriptor and the name in it.
using Names = TemporaryNames<std::pair<int, std::string>>;

bool unnamedTemporariesPossible()
{
    // Giving an unnamed file a name goes through its /proc/self/fd entry.
    static const bool possible = ::access("/proc/self/fd", X_OK) == 0;
    return possible;
}

int syncFile(int fd)
{
    int rc = 0;
    do
        rc = ::fsync(fd);
    while (rc != 0 && errno == EINTR);
    return rc;
}

int folderFd(const OpenFolder& folder)
{
    return static_cast<int>(folder.handle().get());
}

// Gives the unnamed file `fd` a hidden name in `folder` (the lock of the
// list of names is held); 0 or the system error.
int linkUnnamed(int fd, int folder, std::string& temporaryName)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = randomTemporaryName();
        if (::linkat(AT_FDCWD, self.c_str(), folder, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            Names::instance().add({folder, candidate});
            temporaryName = candidate;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

// Whether a file made in `folder` shows up in `other`: then `other` is a view
// of the same folder through another file system (a FUSE mount such as
// bindfs), which has a device and inode numbers of its own. The marker is a
// named temporary, locked and listed like the others, so that a run killed
// meanwhile leaves nothing that a later run does not remove.
bool showsUpIn(int folder, const std::string& other)
{
    auto& names = Names::instance();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string marker = randomTemporaryName();
        NativeHandle file;
        {
            const auto lock = names.lock();
            file = NativeHandle(
                ::openat(folder, marker.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
            if (!file.valid()) {
                if (errno == EEXIST)
                    continue;
                return false;  // nothing can be made here, so nothing will be written either
            }
            names.add({folder, marker});
        }
        const int fd = static_cast<int>(file.get());
        ::flock(fd, LOCK_EX);
        struct stat own {};
        const bool kept = ::fstat(fd, &own) == 0 && own.st_nlink > 0;  // not taken by another run's clean-up
        struct stat seen {};
        const posix::AtPath there(other + "/" + marker);
        const bool shown =
            kept && !there.error() && ::fstatat(there.folder(), there.name(), &seen, AT_SYMLINK_NOFOLLOW) == 0;
        // Closed first: a FUSE file system keeps an open file that is
        // removed under a hidden name of its own until it is closed.
        static_cast<void>(file.close());
        const auto lock = names.lock();
        ::unlinkat(folder, marker.c_str(), 0);
        names.remove({folder, marker});
        if (kept)
            return shown;
    }
    return false;
}

}  // namespace

Result<OpenFolder> OpenFolder::open(const std::string& path)
{
    const posix::AtPath at(path);
    if (at.error())
        return SystemError{at.error()};
    NativeHandle fd(::openat(at.folder(), at.name(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid())
        return SystemError{errno};
    return OpenFolder(path, std::move(fd));
}

bool OpenFolder::isSameFolderAs(const std::string& folder) const
{
    const posix::AtPath at(folder);
    struct stat mine {};
    struct stat other {};
    if (!at.error() && ::fstat(folderFd(*this), &mine) == 0 && ::fstatat(at.folder(), at.name(), &other, 0) == 0 &&
        mine.st_dev == other.st_dev && mine.st_ino == other.st_ino)
        return true;
    return showsUpIn(folderFd(*this), folder);
}

int OpenFolder::removeAbandonedTemporaries() const
{
    // A listing of its own: readdir moves the position of the descriptor it reads.
    NativeHandle listingFd(::openat(folderFd(*this), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listingFd.valid())
        return 0;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::fdopendir(static_cast<int>(listingFd.get())), &::closedir);
    if (!listing)
        return 0;
    listingFd.release();  // closed with the listing
    std::vector<std::string> candidates;
    while (const dirent* entry = ::readdir(listing.get())) {
        if (isTemporaryName(entry->d_name))
            candidates.emplace_back(entry->d_name);
    }

    int removed = 0;
    for (const auto& name : candidates) {
        const NativeHandle file(
            ::openat(folderFd(*this), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        if (!file.valid())
            continue;
        const int fd = static_cast<int>(file.get());
        // A writer holds its lock until its file is renamed into place.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
            continue;
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) ||
            ::fstatat(folderFd(*this), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            named.st_ino != opened.st_ino || named.st_dev != opened.st_dev)
            continue;
        if (::unlinkat(folderFd(*this), name.c_str(), 0) == 0)
            ++removed;
    }
    return removed;
}

TemporaryFile::~TemporaryFile()
{
    if (temporaryName_.empty())
        return;
    auto& names = Names::instance();
    const auto lock = names.lock();
    ::unlinkat(folderFd(folder_), temporaryName_.c_str(), 0);
    names.remove({folderFd(folder_), temporaryName_});
}

Result<void> TemporaryFile::create(const FilePermissions& ofSource)
{
    const mode_t mode = ofSource.bits & 0777;
    const int folder = folderFd(folder_);
    if (unnamedTemporariesPossible()) {
        handle_ = NativeHandle(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        if (handle_.valid()) {
            // Locked before it ever has a name, so no clean-up takes it
            // for abandoned between linking and renaming.
            ::flock(static_cast<int>(handle_.get()), LOCK_EX);
            return {};
        }
        // Only a file system without unnamed files falls back to a name.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOSYS)
            return SystemError{errno};
    }

    auto& names = Names::instance();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = randomTemporaryName();
        {
            const auto lock = names.lock();
            handle_ = NativeHandle(
                ::openat(folder, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
            if (!handle_.valid()) {
                if (errno == EEXIST)
                    continue;
                return SystemError{errno};
            }
            names.add({folder, candidate});
        }
        const int fd = static_cast<int>(handle_.get());
        ::flock(fd, LOCK_EX);
        // A clean-up of another run may have taken the file for abandoned
        // between its creation and the lock: then it has no name any more.
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_nlink > 0) {
            temporaryName_ = candidate;
            return {};
        }
        const auto lock = names.lock();
        names.remove({folder, candidate});
    }
    return SystemError{EEXIST};
}

Result<void> TemporaryFile::write(const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(static_cast<int>(handle_.get()), data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return SystemError{errno};
        if (n == 0)
            return SystemError{ENOSPC};  // nothing written and no reason given: the disk took no more
        data += n;
        size -= std::size_t(n);
    }
    return {};
}

TemporaryFile::Failure TemporaryFile::commit()
{
    using Step = Failure::Step;
    const int folder = folderFd(folder_);
    // On the disk before it carries the target's name, so that a power
    // loss never leaves a named but empty output.
    if (syncFile(static_cast<int>(handle_.get())) != 0)
        return {Step::Write, errno};
    {
        auto& names = Names::instance();
        const auto lock = names.lock();
        if (temporaryName_.empty()) {
            if (const int error = linkUnnamed(static_cast<int>(handle_.get()), folder, temporaryName_))
                return {Step::Create, error};
        }
        if (::renameat(folder, temporaryName_.c_str(), folder, name_.c_str()) != 0) {
            const int failure = errno;
            ::unlinkat(folder, temporaryName_.c_str(), 0);
            names.remove({folder, temporaryName_});
            temporaryName_.clear();
            return {Step::Create, failure};
        }
        names.remove({folder, temporaryName_});
        temporaryName_.clear();
    }
    static_cast<void>(handle_.close());  // synced already: closing cannot lose data any more
    // The rename itself survives a power loss only once the folder is
    // synced. Should that fail, the output is still whole and in place,
    // which is what its report says: no failure of this file.
    syncFile(folder);
    return {};
}

void exitRemovingTemporaries(int status)
{
    Names::instance().exitRemovingAll(
        status, [](const std::pair<int, std::string>& entry) { ::unlinkat(entry.first, entry.second.c_str(), 0); });
}

}  // namespace fotoschlank::platform
