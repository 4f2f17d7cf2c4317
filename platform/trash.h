// Moving a file or folder to the user's trash.
//
// Windows: the Recycle Bin of its drive, through the shell
// (SHFileOperationW with FOF_ALLOWUNDO), silently; an entry that the Recycle
// Bin cannot take (a network drive, a file that is too large, one that
// another program holds open) stays where it is and TrashError says why.
//
// POSIX systems: the freedesktop.org way, as the desktop's file managers
// expect it: the home
// trash in $XDG_DATA_HOME/Trash (default ~/.local/share/Trash), created with
// its files/ and info/ when missing, for anything on the home's file system;
// for an entry on another mount, that mount's $topdir/.Trash/$uid (when an
// administrator has set up a sticky $topdir/.Trash) or $topdir/.Trash-$uid.
// Each entry gets a .trashinfo with its original path and the deletion date.
// An entry is only ever renamed into the trash, never copied: when no trash
// can take it, it stays where it is and TrashError says why.
// No Qt here: paths are the file system's bytes.
#pragma once

#include <stdexcept>
#include <string>

namespace fotoschlank::platform {

// The German reason why an entry cannot go to the trash.
class TrashError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Moves the entry at `path` (a link itself, not what it points to) into the
// trash. On POSIX systems a name taken in the trash's files/ folder gets a
// number before its extension there ("a.2.jpg").
void moveToTrash(const std::string& path);

}  // namespace fotoschlank::platform
