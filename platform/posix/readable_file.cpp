#include "platform/readable_file.h"

#include <cerrno>
#include <csignal>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "platform/posix/at_path.h"

namespace fotoschlank::platform {

namespace {

// Non-blocking: a FIFO without a writer must not hold the open.
constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

EntryKind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return EntryKind::File;
    return S_ISDIR(mode) ? EntryKind::Folder : EntryKind::Other;
}

FileStatus statusFrom(const struct stat& st)
{
    FileStatus status;
    status.kind = kindOf(st.st_mode);
    status.size = static_cast<std::uint64_t>(st.st_size);
    status.permissions = {static_cast<unsigned>(st.st_mode & 0777)};
    status.modifiedSeconds = st.st_mtim.tv_sec;
    status.modifiedNanoseconds = st.st_mtim.tv_nsec;
    status.changedSeconds = st.st_ctim.tv_sec;
    status.changedNanoseconds = st.st_ctim.tv_nsec;
    status.device = st.st_dev;
    status.fileId = st.st_ino;
    return status;
}

// A lease is broken with a signal to its holder, SIGIO unless told
// otherwise, whose default action ends the process. The break is seen by
// asking for the lease, so the signal is not needed: ignored, unless the
// program handles it itself.
void ignoreLeaseBreakSignal()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction current {};
        if (::sigaction(SIGIO, nullptr, &current) == 0 && current.sa_handler == SIG_DFL &&
            !(current.sa_flags & SA_SIGINFO))
            std::signal(SIGIO, SIG_IGN);
    });
}

}  // namespace

Result<FileStatus> statusOf(const std::string& path)
{
    const posix::AtPath at(path);
    if (at.error())
        return SystemError{at.error()};
    struct stat st {};
    if (::fstatat(at.folder(), at.name(), &st, 0) != 0)
        return SystemError{errno};
    return statusFrom(st);
}

int refusalOf(EntryKind kind) noexcept
{
    return kind == EntryKind::Folder ? EISDIR : EACCES;
}

Result<void> ReadableFile::open(const std::string& path)
{
    const posix::AtPath at(path);
    if (at.error())
        return SystemError{at.error()};
    handle_ = NativeHandle(::openat(at.folder(), at.name(), kOpenFlags));
    return resultOf(handle_.valid() ? 0 : errno);
}

Result<FileStatus> ReadableFile::status() const
{
    struct stat st {};
    if (::fstat(static_cast<int>(handle_.get()), &st) != 0)
        return SystemError{errno};
    return statusFrom(st);
}

bool ReadableFile::rewind() noexcept
{
    return ::lseek(static_cast<int>(handle_.get()), 0, SEEK_SET) == 0;
}

ReadableFile::WritersOut ReadableFile::keepWritersOut() noexcept
{
    // A read lease: a writer's open waits until this file is closed, and
    // the lease shows that it waits. None is granted for a file of another
    // user or on a file system without leases.
    ignoreLeaseBreakSignal();
    if (::fcntl(static_cast<int>(handle_.get()), F_SETLEASE, F_RDLCK) != 0)
        return errno == EAGAIN ? WritersOut::InUse : WritersOut::Unguarded;  // EAGAIN: open for writing somewhere
    // On a FUSE file system the lease is on the mount's own file, which sees
    // no writer of the file behind it: it guards nothing there.
    constexpr decltype(statfs::f_type) kFuseMagic = 0x65735546;
    struct statfs fs {};
    if (::fstatfs(static_cast<int>(handle_.get()), &fs) == 0 && fs.f_type == kFuseMagic) {
        ::fcntl(static_cast<int>(handle_.get()), F_SETLEASE, F_UNLCK);
        return WritersOut::Unguarded;
    }
    return WritersOut::Kept;
}

bool ReadableFile::writerCameIn() const noexcept
{
    // While a break is pending the lease reads as what it is to become.
    return ::fcntl(static_cast<int>(handle_.get()), F_GETLEASE) != F_RDLCK;
}

Result<std::size_t> ReadableFile::read(std::uint8_t* data, std::size_t size)
{
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(handle_.get()), data, size);
        if (n >= 0)
            return static_cast<std::size_t>(n);
        if (errno != EINTR)
            return SystemError{errno};
    }
}

}  // namespace fotoschlank::platform
