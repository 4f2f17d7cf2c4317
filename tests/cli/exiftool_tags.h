// exiftool as the judge of the outputs' metadata.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace fotoschlank::test {

// exiftool's reading of a file: "Group:Tag" -> value, numbers as numbers.
std::map<std::string, std::string> exiftoolTags(const std::filesystem::path& file);

}  // namespace fotoschlank::test
