// The file-name routines the name rules are made of, and how source and
// output folders are joined.
#pragma once

#include <string>
#include <string_view>

namespace fotoschlank {

// The part of a path after its last "/" (on Windows also "\" or ":"); the
// whole text when it has none.
std::string ExtractFileName(std::string_view path);

// Lower-cases the letters A to Z only; umlauts and every other byte stay.
std::string LowerCase(std::string_view text);

// Ordner + "/Komprimiert"; the separator (on Windows "\") is added however
// Ordner ends.
std::string targetFolderOf(std::string_view ordner);

// Ordner + "/" + name
std::string sourcePathOf(std::string_view ordner, std::string_view name);

}  // namespace fotoschlank
