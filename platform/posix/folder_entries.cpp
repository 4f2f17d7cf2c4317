/*
 * Lists the entries of one folder whose names do not start with a dot, in the order readdir yields
 * them, unsorted. The folder is opened once, and each entry is then examined relative to that open
 * descriptor, so renaming the folder meanwhile does not mix in another one. Failure to open is
 * returned as a system error, while an entry that cannot be examined stays in the list.
 */
#include "platform/folder_entries.h"

#include <cerrno>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/at_path.h"

namespace fotoschlank::platform {

namespace {

struct FolderCloser {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

}  // namespace

Result<std::vector<FolderEntry>> listFolder(const std::string& path)
{
    const posix::AtPath at(path);
    if (at.error())
        return SystemError{at.error()};
    const int fd = ::openat(at.folder(), at.name(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return SystemError{errno};
    const std::unique_ptr<DIR, FolderCloser> listing(::fdopendir(fd));
    if (!listing) {
        // Saved before close, which may overwrite errno. fdopendir takes over the descriptor only
        // on success, so here it must still be closed by hand; afterwards FolderCloser's closedir
        // does it.
        const int error = errno;
        ::close(fd);
        return SystemError{error};
    }
    std::vector<FolderEntry> entries;
    const int folderFd = ::dirfd(listing.get());
    while (const dirent* found = ::readdir(listing.get())) {
        FolderEntry entry;
        entry.name = found->d_name;
        // Hidden entries, "." and ".." included, stay out.
        if (entry.name.empty() || entry.name.front() == '.')
            continue;
        // A dangling link, a socket or a device is still listed, as a file
        // manager shows it.
        struct stat info {};
        // The first call follows links, so a link to a folder counts as a folder; the second
        // describes the link itself when its target cannot be reached. If both fail, the entry
        // carries only its name.
        entry.known = ::fstatat(folderFd, entry.name.c_str(), &info, 0) == 0 ||
                      ::fstatat(folderFd, entry.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
        if (entry.known) {
            entry.isFolder = S_ISDIR(info.st_mode);
            entry.size = static_cast<std::uint64_t>(info.st_size);
            // Widened before multiplying; 12 s and 345678901 ns give 12345.
            entry.modifiedMilliseconds = std::int64_t{info.st_mtim.tv_sec} * 1000 + info.st_mtim.tv_nsec / 1000000;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace fotoschlank::platform
