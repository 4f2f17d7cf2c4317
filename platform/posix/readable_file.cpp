#include "platform/readable_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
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

void fill(const struct stat& st, FileStatus& status)
{
    status.kind = kindOf(st.st_mode);
    status.size = static_cast<std::uint64_t>(st.st_size);
    status.permissions = st.st_mode & 0777;
    status.modifiedSeconds = st.st_mtim.tv_sec;
    status.modifiedNanoseconds = st.st_mtim.tv_nsec;
}

}  // namespace

int statusOf(const std::string& path, FileStatus& status)
{
    const posix::AtPath at(path);
    if (at.error())
        return at.error();
    struct stat st {};
    if (::fstatat(at.folder(), at.name(), &st, 0) != 0)
        return errno;
    fill(st, status);
    return 0;
}

int refusalOf(EntryKind kind) noexcept
{
    return kind == EntryKind::Folder ? EISDIR : EACCES;
}

int ReadableFile::open(const std::string& path)
{
    const posix::AtPath at(path);
    if (at.error())
        return at.error();
    handle_ = NativeHandle(::openat(at.folder(), at.name(), kOpenFlags));
    return handle_.valid() ? 0 : errno;
}

int ReadableFile::status(FileStatus& status) const
{
    struct stat st {};
    if (::fstat(static_cast<int>(handle_.get()), &st) != 0)
        return errno;
    fill(st, status);
    return 0;
}

std::ptrdiff_t ReadableFile::read(std::uint8_t* data, std::size_t size, int& error)
{
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(handle_.get()), data, size);
        if (n >= 0)
            return n;
        if (errno != EINTR) {
            error = errno;
            return -1;
        }
    }
}

}  // namespace fotoschlank::platform
