// The two engine calls the batch run makes, as replaceable functions so that
// the run's order of steps can be tested without decoding a single picture.
#pragma once

#include <functional>
#include <string>

#include "run/window_shrink.h"

namespace fotoschlank {

struct RunEngine {
    std::function<ShrinkResult(const std::string& Quelle, const std::string& Ziel, const FieldTexts& fields)> shrink;
    std::function<bool(const std::string& path)> forceDirectories;
};

// The window's VerkleinereDatei and the run-time's ForceDirectories.
RunEngine realRunEngine();

}  // namespace fotoschlank
