#include "engine/atomic_file.h"

#include <cerrno>
#include <memory>
#include <random>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "engine/source_file.h"
#include "runtime/errors.h"
#include "runtime/system_errors.h"

namespace fotoschlank {

namespace {

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

[[noreturn]] void cannotCreate(const std::string& ziel, int errnum)
{
    throw EFCreateError("Datei \"" + ziel + "\" kann nicht erstellt werden. " + systemErrorText(errnum));
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int close()
    {
        const int rc = fd_ >= 0 ? ::close(fd_) : 0;
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

// The temporary file beside the target; removed again unless committed.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& ziel) : ziel_(ziel)
    {
        std::random_device random;
        const std::string folder = folderOf(ziel);
        for (int attempt = 0; attempt < 100; ++attempt) {
            // A hidden name that the clean-up after a stop never mistakes
            // for one of the run's "klein_" files.
            const std::string candidate = folder + "/.fotoschlank-" + std::to_string(random()) + ".tmp";
            const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd >= 0) {
                fd_ = std::make_unique<FileDescriptor>(fd);
                path_ = candidate;
                return;
            }
            if (errno != EEXIST)
                cannotCreate(ziel_, errno);
        }
        cannotCreate(ziel_, EEXIST);
    }
    ~TemporaryFile()
    {
        fd_.reset();
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void write(const std::uint8_t* data, std::size_t size)
    {
        while (size > 0) {
            const ssize_t n = ::write(fd_->get(), data, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw EWriteError("Stream-Schreibfehler");
            data += n;
            size -= std::size_t(n);
        }
    }

    void commit()
    {
        if (fd_->close() != 0)
            throw EWriteError("Stream-Schreibfehler");
        if (::rename(path_.c_str(), ziel_.c_str()) != 0)
            cannotCreate(ziel_, errno);
        path_.clear();
    }

private:
    std::string ziel_;
    std::string path_;
    std::unique_ptr<FileDescriptor> fd_;
};

}  // namespace

void writeFileAtomically(const std::string& ziel, const std::uint8_t* data, std::size_t size)
{
    TemporaryFile file(ziel);
    file.write(data, size);
    file.commit();
}

std::uint64_t copyFileAtomically(const std::string& quelle, const std::string& ziel)
{
    std::uint64_t copied = 0;
    SourceFile source(quelle);
    TemporaryFile file(ziel);
    std::vector<std::uint8_t> buffer(1 << 20);
    while (const std::size_t n = source.read(buffer.data(), buffer.size())) {
        file.write(buffer.data(), n);
        copied += n;
    }
    file.commit();
    return copied;
}

}  // namespace fotoschlank
