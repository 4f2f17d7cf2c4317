// The small shell namespace both folder widgets share: the Desktop at the top,
// holding its folder's entries plus "Persönlicher Ordner" (the home folder)
// and the virtual folder "Computer", whose items are the drives. A folder is
// named by its path: an absolute file-system path, or "Computer".
#pragma once

#include <QList>
#include <QString>

#include "listing/folder_listing.h"

namespace fotoschlank {

// The Desktop folder when it exists, else the home folder.
QString desktopPath();

// Display name and path of the virtual folder with the drives.
QString computerName();

bool isVirtualFolder(const QString& path);

// An absolute file-system path ("/...", on Windows "C:/..." or "//server/...").
bool isFileSystemFolder(const QString& path);

// "/" and the mounted volumes backed by a real device.
QList<ShellItem> driveItems();

// The items of any folder of the namespace, sorted as the view shows them.
// An unreadable folder gives an empty list and *ok false.
QList<ShellItem> listShellFolder(const QString& path, bool* ok = nullptr);

// The folders from the Desktop down to `path`, both ends included: below the
// Desktop folder directly, below the home folder through "Persönlicher
// Ordner", anything else through "Computer" and the drive holding it.
QList<ShellItem> wayDownTo(const QString& path);

// The folder above `path` on that way; "" for the Desktop.
QString parentFolder(const QString& path);

// A file-system path in the one spelling the widgets compare (no trailing
// "/" except for "/" itself); a virtual folder's name unchanged.
QString normalizedFolder(const QString& path);

}  // namespace fotoschlank
