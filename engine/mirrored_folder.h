// The output folder of a subfolder in a run over a folder tree, mirrored
// below the top output folder ("Urlaub/Komprimiert" + "Tag 1/Abend"), with
// the same safety as the top one: each level made here where it is missing,
// and one that stands there already taken only when it is a folder itself,
// never a link to one; opened once, checked against its own source folder,
// cleared of the temporaries that killed runs left.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/atomic_file.h"

namespace fotoschlank {

struct MirroredFolder {
    std::optional<OutputFolder> folder;
    // Why there is none: the window's message for an output folder that
    // cannot be made, with the reason after it.
    std::string failure;
    // The levels this call made, from the top down, made or not.
    std::vector<std::string> made;
};

// `relative` with the system's separator, not empty.
MirroredFolder openMirroredFolder(const std::string& targetFolder, std::string_view relative,
                                  const std::string& sourceFolder);

}  // namespace fotoschlank
