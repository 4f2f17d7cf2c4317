// The places the folder chooser starts from, as the desktop of this system
// shows them, and opening a file or folder with the desktop's default program. The one
// part of the platform layer built on Qt (Core and Gui): the folder widgets
// are its only users.
#pragma once

#include <functional>
#include <string>

#include <QList>
#include <QString>

class QObject;

namespace fotoschlank::platform {

struct Place {
    QString path;  // a file-system path with "/" separators
    QString displayName;
};

// The folder the Desktop shows: on POSIX systems the desktop folder
// (QStandardPaths) when it exists, else the home folder; on Windows the
// user's Desktop (FOLDERID_Desktop).
QString desktopFolder();

// Display name and path of the virtual folder that holds the drives:
// "Computer"; on Windows "Dieser PC".
QString computerName();

// The items of that folder. POSIX systems: "/" and the mounted volumes
// backed by a real device, sorted by path. Windows: the user's own folders
// (Desktop, Dokumente, Downloads, Bilder, Musik, Videos), then the drives
// with their labels ("Daten (D:)").
QList<Place> computerItems();

// Opens the file at `path` (the program's own spelling, listing/native_path.h)
// with the desktop's default program, a folder in the file manager (on
// Windows in Explorer), without waiting for it. `failed` runs
// on the UI thread, possibly later, when no program took the file; never
// once `context` is gone.
void openDocument(const std::string& path, QObject* context, std::function<void()> failed);

}  // namespace fotoschlank::platform
