// The window program's command line, read before any window exists: an
// optional folder to open, --help and --version. Every other argument that
// begins with "-" is a usage error, so that an option is never taken for a
// folder; after "--" every argument is a folder.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace fotoschlank {

struct WindowCommandLine {
    enum class Kind { Run, Help, Version, UsageError };
    Kind kind = Kind::Run;
    std::optional<std::string> folder;  // as given, for Kind::Run
    std::string error;                  // what was wrong, for Kind::UsageError
};

// Reads the arguments after the program name.
WindowCommandLine parseWindowArguments(std::span<const std::string_view> args);

// For standard output (--help, --version) and, after a usage error, for
// standard error; each ends with a line break.
std::string_view windowHelpText();
std::string_view windowVersionText();
std::string_view windowUsageLine();

}  // namespace fotoschlank
