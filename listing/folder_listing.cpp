#include "listing/folder_listing.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QCollator>
#include <QLocale>

#include "listing/native_path.h"

namespace fotoschlank {

namespace {

struct FolderCloser {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

QDateTime modifiedTime(const struct stat& info)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000);
}

}  // namespace

void sortShellItems(QList<ShellItem>& items)
{
    // A fixed German collator: the "C" locale of a bare environment would
    // ignore the numeric mode and compare code points.
    QCollator collator{QLocale(QLocale::German, QLocale::Germany)};
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(items.begin(), items.end(), [&collator](const ShellItem& a, const ShellItem& b) {
        if (a.isFolder != b.isFolder)
            return a.isFolder;
        return collator.compare(a.displayName, b.displayName) < 0;
    });
}

QList<ShellItem> listFileSystemFolder(const QString& path, bool* ok)
{
    // Read through the file system's bytes, not QDir: QDir leaves out names
    // that are not valid UTF-8, and every entry must be listed.
    std::error_code error;
    std::string folder = path.isEmpty() ? std::string() : std::filesystem::absolute(nativePath(path), error).string();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const std::unique_ptr<DIR, FolderCloser> listing(folder.empty() || error ? nullptr : ::opendir(folder.c_str()));
    if (ok)
        *ok = listing != nullptr;
    QList<ShellItem> items;
    if (!listing)
        return items;

    const int folderFd = ::dirfd(listing.get());
    const std::string prefix = folder == "/" ? folder : folder + "/";
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string name = entry->d_name;
        // Hidden entries, "." and ".." included, stay out.
        if (name.empty() || name.front() == '.')
            continue;
        // What a link points to decides folder or file; a dangling link, a
        // socket or a device is still listed, as a file manager shows it.
        struct stat info {};
        const bool known = ::fstatat(folderFd, name.c_str(), &info, 0) == 0 ||
                           ::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
        ShellItem item;
        item.path = pathFromNative(prefix + name);
        item.displayName = readableName(pathFromNative(name));
        item.isFolder = known && S_ISDIR(info.st_mode);
        item.size = known && !item.isFolder ? qint64(info.st_size) : 0;
        if (known)
            item.modified = modifiedTime(info);
        items.append(item);
    }
    sortShellItems(items);
    return items;
}

}  // namespace fotoschlank
