/*
 * Works on path texts alone, without asking the file system whether anything exists.
 */
#include "runtime/file_names.h"

#include "platform/paths.h"

namespace fotoschlank {

std::string ExtractFileName(std::string_view path)
{
    const auto slash = path.find_last_of(platform::kNameDelimiters);
    // "a/b.jpg" gives "b.jpg"; a path ending in a delimiter gives an empty name.
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string LowerCase(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        // The explicit range keeps the result independent of the locale and leaves the bytes of
        // UTF-8 umlauts intact.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

std::string targetFolderOf(std::string_view ordner)
{
    return std::string(ordner) + platform::kPathSeparator + "Komprimiert";
}

std::string sourcePathOf(std::string_view ordner, std::string_view name)
{
    return std::string(ordner) + platform::kPathSeparator + std::string(name);
}

}  // namespace fotoschlank
