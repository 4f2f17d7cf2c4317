// The console behind a C stream, if it is one.
#pragma once

#include <cstdio>

#include <windows.h>

namespace fotoschlank::platform::windows {

// The console handle that `stream` writes to; null for a file, a pipe or a
// stream without a handle.
HANDLE consoleOf(std::FILE* stream);

}  // namespace fotoschlank::platform::windows
