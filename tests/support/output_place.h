// A test's output path as the engine takes it inside a run: the folder it
// lies in, opened as a run opens its output folder, and the name in it.
#pragma once

#include <optional>
#include <string>

#include "engine/atomic_file.h"
#include "engine/shrink.h"
#include "tests/support/temp_folder.h"

namespace fotoschlank::test {

struct OutputPlace {
    OutputFolder folder;
    std::string name;
};

// Throws std::runtime_error when the folder of `target` cannot be opened.
OutputPlace outputPlaceOf(const std::string& target);

// One file into the folder of `target`, opened beforehand as a run opens it.
ShrinkResult shrinkTo(const std::string& source, const std::string& target, const Settings& settings);

// `name` in the folder "Komprimiert" of `dir`, which was opened and then
// removed, as a run's output folder can vanish under it on POSIX systems:
// nothing can be created in it any more. Nothing on Windows, where an open
// output folder cannot be removed.
std::optional<OutputPlace> inVanishedFolder(const TempFolder& dir, const std::string& name);

}  // namespace fotoschlank::test
