// The output folder of a run: created with the folders above it, opened once
// for the whole run (a link to another folder is followed), never the source
// folder itself (a "Komprimiert" link to "." would replace sources with
// outputs), and cleared of the temporary files that killed runs left.
#pragma once

#include <optional>
#include <string>

#include "engine/atomic_file.h"

namespace fotoschlank {

struct RunOutputFolder {
    std::optional<OutputFolder> folder;
    std::string reason;  // why there is none, in German, for messages
};

// Opens the existing `targetFolder` for a run over `sourceFolder`.
RunOutputFolder openRunOutputFolder(const std::string& targetFolder, const std::string& sourceFolder);

// Creates `targetFolder` first (ForceDirectories, which throws
// EDirectoryError for a path that is no absolute file-system path), then
// opens it as above.
RunOutputFolder createRunOutputFolder(const std::string& targetFolder, const std::string& sourceFolder);

}  // namespace fotoschlank
