// The names of the program's named temporary files: hidden, and recognisable
// by a later run that removes those left behind.
#pragma once

#include <string>

namespace fotoschlank::platform {

// ".fotoschlank-<random>.tmp"
std::string randomTemporaryName();

bool isTemporaryName(const std::string& name);

}  // namespace fotoschlank::platform
