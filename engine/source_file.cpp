#include "engine/source_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/system_errors.h"

namespace fotoschlank {

SourceFile::SourceFile(const std::string& path)
    : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK))
{
    if (fd_ < 0)
        throwCannotOpen(path_, errno);
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        const int failure = errno;
        ::close(fd_);
        throwCannotOpen(path_, failure);
    }
    size_ = static_cast<std::uint64_t>(st.st_size);
}

SourceFile::~SourceFile()
{
    ::close(fd_);
}

std::size_t SourceFile::read(std::uint8_t* data, std::size_t size)
{
    for (;;) {
        const ssize_t n = ::read(fd_, data, size);
        if (n >= 0)
            return std::size_t(n);
        if (errno != EINTR)
            throwCannotOpen(path_, errno);
    }
}

}  // namespace fotoschlank
