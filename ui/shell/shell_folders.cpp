/*
 * Places every path in one tree that the chooser and the view can share. wayDownTo() builds the
 * chain of folders from the top, parentFolder() reads the last entry but one from it, and
 * listShellFolder() gives a folder's children. Paths are compared as plain strings, so these
 * functions normalize what they are given first. Nothing is kept between calls: Desktop, home
 * folder and drives are asked for again each time.
 */
#include "ui/shell/shell_folders.h"

#include <algorithm>

#include <QDir>

#include "listing/native_path.h"
#include "platform/paths.h"
#include "platform/shell_places.h"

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
    // A root ("/", "C:/") ends with its separator.
    if (folder.endsWith(u'/'))
        return path.size() > folder.size() && path.startsWith(folder);
    // The separator check keeps "/data/ab" from counting as below "/data/a"; the size check before
    // it keeps at() in range.
    return path.size() > folder.size() + 1 && path.startsWith(folder) && path.at(folder.size()) == u'/';
}

// Appends the folders between `base` (excluded) and `path` (included).
void appendStepsBelow(QList<ShellItem>& way, const QString& base, const QString& path)
{
    QString current = base;
    // With base "/" and path "/media/x" this gives "media" and "x", appended as "/media" and
    // "/media/x". When path equals base there are no names and nothing is appended.
    const QStringList names = path.mid(base.size()).split(u'/', Qt::SkipEmptyParts);
    for (const QString& name : names) {
        current = current.endsWith(u'/') ? current + name : current + u'/' + name;
        way.append(folderItem(current, readableName(name)));
    }
}

}  // namespace

QString normalizedFolder(const QString& path)
{
    if (isVirtualFolder(path))
        return path;
    // Works on the text alone and follows no links, so one folder reached by two routes keeps two
    // different paths.
    return QDir::cleanPath(path);
}

QString desktopPath()
{
    return normalizedFolder(platform::desktopFolder());
}

QString computerName()
{
    return platform::computerName();
}

bool isVirtualFolder(const QString& path)
{
    return path == computerName();
}

bool isFileSystemFolder(const QString& path)
{
    return platform::isAbsolutePath(nativePath(path));
}

QList<ShellItem> driveItems()
{
    QList<ShellItem> drives;
    for (const platform::Place& place : platform::computerItems())
        drives.append(folderItem(normalizedFolder(place.path), place.displayName));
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
    if (!isFileSystemFolder(folder)) {
        // No folder of ours; never anything relative to the working folder.
        if (ok)
            *ok = false;
        return {};
    }
    const auto listed = listFileSystemFolder(folder);
    if (ok)
        *ok = listed.ok();
    if (!listed)
        return {};
    QList<ShellItem> items = *listed;
    // Sorted again because the two extra entries come after a finished list. An unreadable Desktop
    // has already returned above, without them.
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
    // The Desktop under its folder's own name ("Schreibtisch" on a German system).
    const QString desktopName = QFileInfo(desktop).fileName();
    QList<ShellItem> way{folderItem(desktop, desktopName.isEmpty() ? desktop : readableName(desktopName))};
    if (folder == desktop)
        return way;
    // Tested before the home folder, since the Desktop usually lies inside it and its folders
    // would otherwise be led through home.
    if (isBelow(folder, desktop)) {
        appendStepsBelow(way, desktop, folder);
        return way;
    }
    if (folder == home || isBelow(folder, home)) {
        way.append(folderItem(home, kHomeName));
        appendStepsBelow(way, home, folder);
        return way;
    }
    if (!isFileSystemFolder(folder)) {
        // "Computer" itself, or a name that is no folder of ours: directly
        // below the Desktop, so that "up" still leads somewhere.
        way.append(folderItem(folder, folder, true));
        return way;
    }
    way.append(folderItem(computerName(), computerName(), true));
    // The drive holding the folder: the longest drive root above it; a
    // folder on no drive (a network share) stands for itself.
    const QList<ShellItem> drives = driveItems();
    const ShellItem* drive = nullptr;
    for (const ShellItem& candidate : drives) {
        // With drives "/" and "/media/usb", the folder "/media/usb/pics" matches both and the
        // longer root wins, so the way is Desktop, Computer, "/media/usb", "/media/usb/pics".
        if ((folder == candidate.path || isBelow(folder, candidate.path)) &&
            (!drive || candidate.path.size() > drive->path.size()))
            drive = &candidate;
    }
    if (!drive) {
        way.append(folderItem(folder, readableName(folder)));
        return way;
    }
    way.append(*drive);
    appendStepsBelow(way, drive->path, folder);
    return way;
}

QString parentFolder(const QString& path)
{
    const QList<ShellItem> way = wayDownTo(path);
    // The parent on the way can differ from the one on disk: above a drive "/media/usb" comes
    // "Computer", not "/media".
    return way.size() < 2 ? QString() : way.at(way.size() - 2).path;
}

}  // namespace fotoschlank
