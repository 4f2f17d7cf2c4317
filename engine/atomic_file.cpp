#include "engine/atomic_file.h"

#include <cerrno>
#include <memory>
#include <mutex>
#include <random>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/source_file.h"
#include "runtime/errors.h"
#include "runtime/system_errors.h"

namespace fotoschlank {

namespace {

constexpr const char* kTemporaryPrefix = ".fotoschlank-";
constexpr const char* kTemporarySuffix = ".tmp";

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string joined(const OutputFolder& folder, const std::string& name)
{
    return folder.path() + "/" + name;
}

[[noreturn]] void cannotCreate(const std::string& target, int errnum)
{
    throw EFCreateError("Datei \"" + target + "\" kann nicht erstellt werden. " + systemErrorText(errnum));
}

[[noreturn]] void writeFailed()
{
    throw EWriteError("Stream-Schreibfehler");
}

bool isTemporaryName(const std::string& name)
{
    const std::string prefix = kTemporaryPrefix;
    const std::string suffix = kTemporarySuffix;
    return name.size() > prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string randomTemporaryName()
{
    thread_local std::mt19937_64 random{std::random_device{}()};
    return kTemporaryPrefix + std::to_string(random()) + kTemporarySuffix;
}

// The named temporary files of this process, so that a termination signal can
// remove them. Renames into place happen under the same lock: once the exit
// holds it, no output appears any more.
class TemporaryNames {
public:
    static TemporaryNames& instance()
    {
        static TemporaryNames names;
        return names;
    }

    std::unique_lock<std::mutex> lock() { return std::unique_lock(mutex_); }

    // Both with the lock held.
    void add(int folder, const std::string& name) { entries_.emplace_back(folder, name); }
    void remove(int folder, const std::string& name)
    {
        std::erase_if(entries_, [&](const auto& entry) { return entry.first == folder && entry.second == name; });
    }

    [[noreturn]] void exitRemovingAll(int status)
    {
        mutex_.lock();  // kept until the end: no rename into place from here on
        for (const auto& [folder, name] : entries_)
            ::unlinkat(folder, name.c_str(), 0);
        ::_exit(status);
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<int, std::string>> entries_;
};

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

// The temporary file in the output folder; removed again unless committed.
class TemporaryFile {
public:
    TemporaryFile(const OutputFolder& folder, std::string name, unsigned permissions)
        : folder_(folder), name_(std::move(name))
    {
        const mode_t mode = permissions & 0777;
        if (unnamedTemporariesPossible()) {
            fd_ = FileDescriptor(::openat(folder_.fd(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
            if (fd_.valid()) {
                // Locked before it ever has a name, so no clean-up takes it
                // for abandoned between linking and renaming.
                ::flock(fd_.get(), LOCK_EX);
                return;
            }
            // Only a file system without unnamed files falls back to a name.
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOSYS)
                cannotCreate(target(), errno);
        }
        createNamed(mode);
    }

    ~TemporaryFile()
    {
        if (temporaryName_.empty())
            return;
        auto& names = TemporaryNames::instance();
        const auto lock = names.lock();
        ::unlinkat(folder_.fd(), temporaryName_.c_str(), 0);
        names.remove(folder_.fd(), temporaryName_);
    }

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void write(const std::uint8_t* data, std::size_t size)
    {
        while (size > 0) {
            const ssize_t n = ::write(fd_.get(), data, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                writeFailed();
            data += n;
            size -= std::size_t(n);
        }
    }

    void commit()
    {
        // On the disk before it carries the target's name, so that a power
        // loss never leaves a named but empty output.
        if (syncFile(fd_.get()) != 0)
            writeFailed();
        {
            auto& names = TemporaryNames::instance();
            const auto lock = names.lock();
            if (temporaryName_.empty())
                linkUnnamed();
            if (::renameat(folder_.fd(), temporaryName_.c_str(), folder_.fd(), name_.c_str()) != 0) {
                const int failure = errno;
                ::unlinkat(folder_.fd(), temporaryName_.c_str(), 0);
                names.remove(folder_.fd(), temporaryName_);
                temporaryName_.clear();
                cannotCreate(target(), failure);
            }
            names.remove(folder_.fd(), temporaryName_);
            temporaryName_.clear();
        }
        fd_.close();  // synced already: closing cannot lose data any more
        // The rename itself survives a power loss only once the folder is synced.
        if (syncFile(folder_.fd()) != 0 && errno != EINVAL && errno != EROFS)
            writeFailed();
    }

private:
    std::string target() const { return joined(folder_, name_); }

    void createNamed(mode_t mode)
    {
        auto& names = TemporaryNames::instance();
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string candidate = randomTemporaryName();
            {
                const auto lock = names.lock();
                fd_ = FileDescriptor(::openat(folder_.fd(), candidate.c_str(),
                                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
                if (!fd_.valid()) {
                    if (errno == EEXIST)
                        continue;
                    cannotCreate(target(), errno);
                }
                names.add(folder_.fd(), candidate);
            }
            ::flock(fd_.get(), LOCK_EX);
            // A clean-up of another run may have taken the file for abandoned
            // between its creation and the lock: then it has no name any more.
            struct stat st {};
            if (::fstat(fd_.get(), &st) == 0 && st.st_nlink > 0) {
                temporaryName_ = candidate;
                return;
            }
            const auto lock = names.lock();
            names.remove(folder_.fd(), candidate);
        }
        cannotCreate(target(), EEXIST);
    }

    // Gives the unnamed file a hidden name beside the target (the lock of the
    // list of names is held); renaming it then replaces any existing target.
    void linkUnnamed()
    {
        const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string candidate = randomTemporaryName();
            if (::linkat(AT_FDCWD, self.c_str(), folder_.fd(), candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                TemporaryNames::instance().add(folder_.fd(), candidate);
                temporaryName_ = candidate;
                return;
            }
            if (errno != EEXIST)
                cannotCreate(target(), errno);
        }
        cannotCreate(target(), EEXIST);
    }

    const OutputFolder& folder_;
    std::string name_;
    std::string temporaryName_;  // empty while the file has no name
    FileDescriptor fd_;
};

OutputFolder openFolderOf(const std::string& target)
{
    auto folder = OutputFolder::open(folderOf(target));
    if (!folder)
        cannotCreate(target, errno);
    return std::move(*folder);
}

}  // namespace

std::optional<OutputFolder> OutputFolder::open(const std::string& path)
{
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid())
        return std::nullopt;
    return OutputFolder(path, std::move(fd));
}

bool OutputFolder::isSameFolderAs(const std::string& folder) const
{
    struct stat mine {};
    struct stat other {};
    return ::fstat(fd_.get(), &mine) == 0 && ::stat(folder.c_str(), &other) == 0 && mine.st_dev == other.st_dev &&
           mine.st_ino == other.st_ino;
}

int OutputFolder::removeAbandonedTemporaries() const
{
    // A listing of its own: readdir moves the position of the descriptor it reads.
    FileDescriptor listingFd(::openat(fd_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listingFd.valid())
        return 0;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::fdopendir(listingFd.get()), &::closedir);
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
        const FileDescriptor file(
            ::openat(fd_.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        if (!file.valid())
            continue;
        // A writer holds its lock until its file is renamed into place.
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        struct stat opened {};
        struct stat named {};
        if (::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
            ::fstatat(fd_.get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_ino != opened.st_ino ||
            named.st_dev != opened.st_dev)
            continue;
        if (::unlinkat(fd_.get(), name.c_str(), 0) == 0)
            ++removed;
    }
    return removed;
}

void writeFileAtomically(const OutputFolder& folder, const std::string& name, const std::uint8_t* data,
                         std::size_t size, unsigned permissions)
{
    TemporaryFile file(folder, name, permissions);
    file.write(data, size);
    file.commit();
}

void writeFileAtomically(const std::string& target, const std::uint8_t* data, std::size_t size, unsigned permissions)
{
    const OutputFolder folder = openFolderOf(target);
    writeFileAtomically(folder, nameOf(target), data, size, permissions);
}

namespace {

std::uint64_t copyInto(SourceFile& input, const OutputFolder& folder, const std::string& name)
{
    TemporaryFile file(folder, name, input.permissions());
    std::vector<std::uint8_t> buffer(1 << 20);
    std::uint64_t copied = 0;
    while (const std::size_t n = input.read(buffer.data(), buffer.size())) {
        file.write(buffer.data(), n);
        copied += n;
    }
    file.commit();
    return copied;
}

}  // namespace

std::uint64_t copyFileAtomically(const std::string& source, const OutputFolder& folder, const std::string& name)
{
    SourceFile input(source, SourceFile::Purpose::Copy);
    return copyInto(input, folder, name);
}

std::uint64_t copyFileAtomically(const std::string& source, const std::string& target)
{
    // The source first: a source that cannot be read is reported as such
    // even when the target's folder is missing too.
    SourceFile input(source, SourceFile::Purpose::Copy);
    const OutputFolder folder = openFolderOf(target);
    return copyInto(input, folder, nameOf(target));
}

void exitRemovingTemporaries(int status)
{
    TemporaryNames::instance().exitRemovingAll(status);
}

}  // namespace fotoschlank
