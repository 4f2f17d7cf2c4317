// The few things the program does with names in a folder besides reading
// sources and writing outputs: looking at an entry, creating a folder,
// removing the outputs of a stopped run, renaming in the folder view.
#pragma once

#include <string>

#include "platform/result.h"

namespace fotoschlank::platform {

enum class EntryKind { Missing, File, Folder, Other };

// What the entry at `path` is. With followLinks false a link counts as
// Other, whatever it leads to; with true it is what it leads to (Missing for
// a dangling one).
EntryKind entryKind(const std::string& path, bool followLinks);

// True when the folder at `path` may be listed and its entries looked at.
bool mayListFolder(const std::string& path);

// Creates one folder (not those above it).
Result<void> makeFolder(const std::string& path);

// Removes an entry that is no folder (a link itself, not what it leads to).
Result<void> removeFile(const std::string& path);

// Removes a folder that is empty.
Result<void> removeEmptyFolder(const std::string& path);

// Renames without ever replacing an existing entry, also not one that
// appears between a check and the rename (kErrorAlreadyExists for a name
// that is taken).
Result<void> renameWithoutReplacing(const std::string& from, const std::string& to);

}  // namespace fotoschlank::platform
