#include "runtime/jpeg_rule.h"

#include "platform/paths.h"
#include "runtime/photo_names.h"

namespace fotoschlank {

std::string ExtractFileName(std::string_view path)
{
    const auto slash = path.find_last_of(platform::kNameDelimiters);
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string LowerCase(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

bool isJpegName(std::string_view path)
{
    return LowerCase(ExtractFileName(path)).find(".jpg") != std::string::npos;
}

std::string targetFolderOf(std::string_view ordner)
{
    return std::string(ordner) + platform::kPathSeparator + "Komprimiert";
}

std::string sourcePathOf(std::string_view ordner, std::string_view name)
{
    return std::string(ordner) + platform::kPathSeparator + std::string(name);
}

std::string outputNameOf(std::string_view name)
{
    // A HEIC's output is a JPEG: its whole name keeps it apart from the
    // output of a JPEG of the same stem, whatever the case.
    if (isHeicName(name))
        return "klein_" + std::string(name) + ".jpg";
    return "klein_" + std::string(name);
}

std::string outputPathOf(std::string_view zielOrdner, std::string_view name)
{
    return std::string(zielOrdner) + platform::kPathSeparator + outputNameOf(name);
}

}  // namespace fotoschlank
