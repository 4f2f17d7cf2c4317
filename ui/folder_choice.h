// The folder that a command-line argument or a dropped item names, checked
// before the window shows it, with a German message when there is none.
#pragma once

#include <string>

#include <QString>

class QMimeData;

namespace fotoschlank {

struct FolderChoice {
    QString folder;   // absolute path; empty when there is nothing to show
    QString problem;  // the message for the user; empty when all is well
};

// An argument names a folder by the system's bytes of its path; a relative
// one is taken from the working folder.
FolderChoice folderFromArgument(const std::string& argument);

// The first local item of a drop: a folder itself, a file the folder it is
// in. Empty without a problem when the drop holds no local item.
FolderChoice folderFromDrop(const QMimeData& data);

}  // namespace fotoschlank
