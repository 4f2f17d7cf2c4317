// Creating the output folder with every missing folder above it.
#pragma once

#include <string>

#include "platform/result.h"

namespace fotoschlank {

// True when the folder exists afterwards (also when it existed before), false
// when creating a folder on the way failed (a file of that name, no right to
// write there). An empty path, or one that is no absolute file-system path
// (the display name of a virtual folder), throws EDirectoryError
// "Verzeichnis kann nicht erstellt werden": nothing is ever created relative to
// the working folder.
bool ForceDirectories(const std::string& path);

// The same, with the system error of the folder that could not be created,
// for messages that give the reason.
platform::Result<void> ForceDirectoriesFor(const std::string& path);

}  // namespace fotoschlank
