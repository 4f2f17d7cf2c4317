#include "ui/shell/shell_folders.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include "listing/native_path.h"

namespace fotoschlank {

namespace {

const QString kHomeName = QStringLiteral("Persönlicher Ordner");

ShellItem folderItem(const QString& path, const QString& displayName, bool isVirtual = false)
{
    ShellItem item;
    item.path = path;
    item.displayName = displayName;
    item.isFolder = true;
    item.isVirtual = isVirtual;
    return item;
}

QString homePath()
{
    return normalizedFolder(QDir::homePath());
}

bool isBelow(const QString& path, const QString& folder)
{
    if (folder == u"/")
        return path.size() > 1 && path.startsWith(u'/');
    return path.size() > folder.size() + 1 && path.startsWith(folder) && path.at(folder.size()) == u'/';
}

// Appends the folders between `base` (excluded) and `path` (included).
void appendStepsBelow(QList<ShellItem>& way, const QString& base, const QString& path)
{
    QString current = base;
    const QStringList names = path.mid(base.size()).split(u'/', Qt::SkipEmptyParts);
    for (const QString& name : names) {
        current = current == u"/" ? current + name : current + u'/' + name;
        way.append(folderItem(current, readableName(name)));
    }
}

}  // namespace

QString normalizedFolder(const QString& path)
{
    if (isVirtualFolder(path))
        return path;
    return QDir::cleanPath(path);
}

QString desktopPath()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && QFileInfo(desktop).isDir())
        return normalizedFolder(desktop);
    return homePath();
}

QString computerName()
{
    return QStringLiteral("Computer");
}

bool isVirtualFolder(const QString& path)
{
    return path == computerName();
}

QList<ShellItem> driveItems()
{
    QList<ShellItem> drives{folderItem(QStringLiteral("/"), QStringLiteral("/"))};
    QList<ShellItem> volumes;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = normalizedFolder(volume.rootPath());
        // Pseudo file systems (proc, tmpfs, overlay) have no device node, and
        // containers bind-mount single files: neither is a drive.
        if (root == u"/" || !volume.isValid() || !volume.isReady() || !volume.device().startsWith("/dev/") ||
            !QFileInfo(root).isDir())
            continue;
        const bool known =
            std::any_of(volumes.cbegin(), volumes.cend(), [&root](const ShellItem& item) { return item.path == root; });
        if (!known)
            volumes.append(folderItem(root, volume.displayName()));
    }
    std::sort(volumes.begin(), volumes.end(), [](const ShellItem& a, const ShellItem& b) { return a.path < b.path; });
    drives.append(volumes);
    return drives;
}

QList<ShellItem> listShellFolder(const QString& path, bool* ok)
{
    const QString folder = normalizedFolder(path);
    if (folder == computerName()) {
        if (ok)
            *ok = true;
        return driveItems();
    }
    if (!QDir::isAbsolutePath(folder)) {
        // No folder of ours; never anything relative to the working folder.
        if (ok)
            *ok = false;
        return {};
    }
    QList<ShellItem> items = listFileSystemFolder(folder, ok);
    if (folder == desktopPath()) {
        items.append(folderItem(homePath(), kHomeName));
        items.append(folderItem(computerName(), computerName(), true));
        sortShellItems(items);
    }
    return items;
}

QList<ShellItem> wayDownTo(const QString& path)
{
    const QString folder = normalizedFolder(path);
    const QString desktop = desktopPath();
    const QString home = homePath();
    QList<ShellItem> way{folderItem(desktop, QStringLiteral("Desktop"))};
    if (folder == desktop)
        return way;
    if (isBelow(folder, desktop)) {
        appendStepsBelow(way, desktop, folder);
        return way;
    }
    if (folder == home || isBelow(folder, home)) {
        way.append(folderItem(home, kHomeName));
        appendStepsBelow(way, home, folder);
        return way;
    }
    if (!folder.startsWith(u'/')) {
        // "Computer" itself, or a name that is no folder of ours: directly
        // below the Desktop, so that "up" still leads somewhere.
        way.append(folderItem(folder, folder, true));
        return way;
    }
    way.append(folderItem(computerName(), computerName(), true));
    // The drive holding the folder: the longest drive root above it.
    ShellItem drive = folderItem(QStringLiteral("/"), QStringLiteral("/"));
    for (const ShellItem& candidate : driveItems()) {
        if ((folder == candidate.path || isBelow(folder, candidate.path)) && candidate.path.size() > drive.path.size())
            drive = candidate;
    }
    way.append(drive);
    appendStepsBelow(way, drive.path, folder);
    return way;
}

QString parentFolder(const QString& path)
{
    const QList<ShellItem> way = wayDownTo(path);
    return way.size() < 2 ? QString() : way.at(way.size() - 2).path;
}

}  // namespace fotoschlank
