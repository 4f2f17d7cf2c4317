/*
 * Builds a chain of nested folders until the full path reaches a requested length, then writes,
 * reads and lists files at its bottom. Below the base folder, names are resolved against an open
 * descriptor, so the long path itself is never passed to the system. The constructor leaves top_
 * and deepest_ open; the other methods start from deepest_, and the destructor clears the chain
 * from top_ before closing it.
 */
#include "tests/support/deep_folder.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fotoschlank::test {

namespace {

int openFolderAt(int at, const std::string& name)
{
    const int fd = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open the folder " + name);
    return fd;
}

// Tries the entry as a folder first. A file or a link fails that open because of O_DIRECTORY and
// O_NOFOLLOW and is unlinked itself, so a link's target stays untouched. Failures to remove are
// ignored.
void removeTree(int at, const std::string& name)
{
    const int fd = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        // The listing takes over fd, so closing it closes the descriptor too.
        const std::unique_ptr<DIR, int (*)(DIR*)> listing(::fdopendir(fd), &::closedir);
        // The names are collected before any is removed, since readdir makes no promise about
        // entries deleted during the walk.
        std::vector<std::string> names;
        while (const dirent* entry = listing ? ::readdir(listing.get()) : nullptr) {
            const std::string n = entry->d_name;
            if (n != "." && n != "..")
                names.push_back(n);
        }
        for (const auto& n : names)
            removeTree(::dirfd(listing.get()), n);
        ::unlinkat(at, name.c_str(), AT_REMOVEDIR);
        return;
    }
    ::unlinkat(at, name.c_str(), 0);
}

// The folder of `name` below `at` and the name's last part.
std::pair<int, std::string> split(int at, const std::string& name)
{
    // "sub/a.jpg" gives a descriptor of "sub" and the name "a.jpg". A name without a slash gets a
    // duplicate of `at`, so the caller closes the result in either case.
    const auto slash = name.rfind('/');
    if (slash == std::string::npos)
        return {::dup(at), name};
    return {openFolderAt(at, name.substr(0, slash)), name.substr(slash + 1)};
}

}  // namespace

DeepFolder::DeepFolder(const TempFolder& base, std::size_t length)
{
    top_ = openFolderAt(AT_FDCWD, base.path().string());
    path_ = base.path().string();
    int current = ::dup(top_);
    // Each level adds 201 bytes, so the path ends at most 200 bytes beyond `length`: from 30 bytes
    // with a length of 500 it grows to 231, 432 and 633.
    for (int level = 0; path_.size() < length; ++level) {
        // 200 bytes per name, below the usual limit of 255: level 0 is 199 times 'a' and "0",
        // level 27 is 199 times 'b' and "7".
        const std::string name = std::string(199, static_cast<char>('a' + level % 26)) + std::to_string(level % 10);
        if (::mkdirat(current, name.c_str(), 0755) != 0)
            throw std::runtime_error("cannot make a deep folder");
        if (first_.empty())
            first_ = name;
        const int next = openFolderAt(current, name);
        ::close(current);
        current = next;
        path_ += "/" + name;
    }
    deepest_ = current;
}

DeepFolder::~DeepFolder()
{
    ::close(deepest_);
    // first_ is empty when the base path was already long enough and no folder was made.
    if (!first_.empty())
        removeTree(top_, first_);
    ::close(top_);
}

void DeepFolder::write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
{
    const auto [folder, leaf] = split(deepest_, name);
    const int fd = ::openat(folder, leaf.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ::close(folder);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        if (fd >= 0)
            ::close(fd);
        throw std::runtime_error("cannot write " + name);
    }
    ::close(fd);
}

std::vector<std::uint8_t> DeepFolder::read(const std::string& name) const
{
    const auto [folder, leaf] = split(deepest_, name);
    const int fd = ::openat(folder, leaf.c_str(), O_RDONLY | O_CLOEXEC);
    ::close(folder);
    if (fd < 0)
        throw std::runtime_error("cannot read " + name);
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + n);
    ::close(fd);
    return bytes;
}

bool DeepFolder::exists(const std::string& name) const
{
    struct stat st {};
    // A link counts as existing even when its target is missing.
    return ::fstatat(deepest_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

std::vector<std::string> DeepFolder::namesIn(const std::string& subfolder) const
{
    std::vector<std::string> names;
    const int fd = ::openat(deepest_, subfolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A subfolder that cannot be opened looks the same as an empty one.
    if (fd < 0)
        return names;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::fdopendir(fd), &::closedir);
    while (const dirent* entry = listing ? ::readdir(listing.get()) : nullptr) {
        const std::string n = entry->d_name;
        if (n != "." && n != "..")
            names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace fotoschlank::test
