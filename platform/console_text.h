// Text for the tool's standard streams: UTF-8 as it stands to a file or a
// pipe, and to a console in the form that console shows correctly.
#pragma once

#include <cstdio>
#include <string_view>

namespace fotoschlank::platform {

// Writes `text` (UTF-8) to `stream`. A Windows console gets it as wide text
// (WriteConsoleW), so that every letter shows whatever its code page; any
// other stream gets the bytes as they are.
void writeText(std::FILE* stream, std::string_view text);

// On a terminal: the cursor back to the start of its line, the line blank.
// A POSIX terminal gets "\r\033[K"; a Windows console gets blanks over the
// line instead, since not every console takes escape sequences. Nothing on
// a stream that is no terminal.
void eraseLine(std::FILE* stream);

}  // namespace fotoschlank::platform
