// The command line of fotoschlank-batch: which folder, the two numbers the
// window would otherwise take from its edit fields, and which metadata the
// outputs keep.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/exif_filter.h"

namespace fotoschlank::cli {

struct Options {
    int pixelLimit = 1024;  // at least 1, as the size target and jobs
    int sizeTargetKb = 200;
    unsigned jobs = 1;
    MetadataMode metadata = MetadataMode::None;  // --metadaten keine|datum|ohne-gps
    bool subfolders = false;                     // --unterordner: the whole tree
    std::string folder;
};

struct ParsedArguments {
    enum class Kind { Run, Help, Version, UsageError };
    Kind kind = Kind::UsageError;
    Options options;
    std::string error;  // what was wrong, for Kind::UsageError
};

// Reads the arguments after the program name. Options take their value either
// as the next argument or after "=" (--kb=150); "--" ends the options. Every
// number must be plain decimal digits within 1 to 2147483647; --metadaten
// takes one of its three words. Anything else is a usage
// error, as is a missing or second folder.
ParsedArguments parseArguments(std::span<const std::string_view> args, unsigned defaultJobs);

// The one-line synopsis, the short help that fits one terminal screen and
// names the manual page for the rest, and the version line.
std::string_view usageLine();
std::string_view helpText();
std::string_view versionText();

}  // namespace fotoschlank::cli
