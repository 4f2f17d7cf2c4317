#include "engine/source_file.h"

#include <algorithm>
#include <cerrno>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/decode_budget.h"
#include "runtime/errors.h"
#include "runtime/system_errors.h"

namespace fotoschlank {

namespace {

constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

// The errno a source that is no regular file is refused with: a folder reads
// as a folder, everything else as access denied (both "Dateizugriff verweigert").
int refusalOf(mode_t mode)
{
    return S_ISDIR(mode) ? EISDIR : EACCES;
}

}  // namespace

std::uint64_t measureSourceFile(const std::string& path)
{
    // Looked at before opening: opening a device can have effects of its own.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        throwInOutError(errno);
    if (!S_ISREG(st.st_mode))
        throwInOutError(refusalOf(st.st_mode));

    FileDescriptor fd(::open(path.c_str(), kOpenFlags));
    if (!fd.valid())
        throwInOutError(errno);
    int failure = 0;
    if (::fstat(fd.get(), &st) != 0)
        failure = errno;
    else if (!S_ISREG(st.st_mode))  // swapped for something else in between
        failure = refusalOf(st.st_mode);
    if (fd.close() != 0 && failure == 0)
        failure = errno;
    if (failure != 0)
        throwInOutError(failure);
    return static_cast<std::uint64_t>(st.st_size);
}

std::uint64_t largestSourceInMemory()
{
    return static_cast<std::uint64_t>(decodeMemoryBudget());
}

SourceFile::SourceFile(const std::string& path, Purpose purpose) : path_(path), purpose_(purpose)
{
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0)
        throwCannotOpen(path_, errno);
    if (!S_ISREG(st.st_mode))
        throwCannotOpen(path_, refusalOf(st.st_mode));
    fd_ = FileDescriptor(::open(path_.c_str(), kOpenFlags));
    if (!fd_.valid())
        throwCannotOpen(path_, errno);
    if (::fstat(fd_.get(), &st) != 0)
        throwCannotOpen(path_, errno);
    if (!S_ISREG(st.st_mode))
        throwCannotOpen(path_, refusalOf(st.st_mode));
    size_ = static_cast<std::uint64_t>(st.st_size);
    permissions_ = st.st_mode & 0777;
    modifiedSeconds_ = st.st_mtim.tv_sec;
    modifiedNanoseconds_ = st.st_mtim.tv_nsec;
}

void SourceFile::changed() const
{
    throwSourceChanged(path_, purpose_ == Purpose::Copy ? "Kopierens" : "Lesens");
}

std::size_t SourceFile::read(std::uint8_t* data, std::size_t size)
{
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size, size_ - consumed_));
    if (wanted == 0) {
        if (size > 0)
            checkUnchangedAtEnd();
        return 0;
    }
    for (;;) {
        const ssize_t n = ::read(fd_.get(), data, wanted);
        if (n > 0) {
            consumed_ += static_cast<std::uint64_t>(n);
            return static_cast<std::size_t>(n);
        }
        if (n == 0)
            changed();  // shorter than measured
        if (errno != EINTR)
            throwCannotOpen(path_, errno);
    }
}

// At the measured length: nothing may follow, and nobody may have written
// to the file since it was opened (a rewrite of the same length).
void SourceFile::checkUnchangedAtEnd()
{
    std::uint8_t probe = 0;
    ssize_t n = 0;
    do
        n = ::read(fd_.get(), &probe, 1);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        throwCannotOpen(path_, errno);
    struct stat st {};
    if (::fstat(fd_.get(), &st) != 0)
        throwCannotOpen(path_, errno);
    if (n > 0 || static_cast<std::uint64_t>(st.st_size) != size_ || st.st_mtim.tv_sec != modifiedSeconds_ ||
        st.st_mtim.tv_nsec != modifiedNanoseconds_)
        changed();
}

std::vector<std::uint8_t> SourceFile::readAll()
{
    if (size_ > largestSourceInMemory())
        throw outOfResources();
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size_));
    } catch (const std::bad_alloc&) {
        throw streamOutOfMemory();
    }
    std::size_t used = 0;
    while (used < bytes.size())
        used += read(bytes.data() + used, bytes.size() - used);
    std::uint8_t end = 0;
    read(&end, 1);  // the check at the measured length
    return bytes;
}

}  // namespace fotoschlank
