#include "runtime/photo_names.h"

#include <string>

#include "runtime/jpeg_rule.h"

namespace fotoschlank {

bool isHeicName(std::string_view path)
{
    const std::string name = LowerCase(ExtractFileName(path));
    const auto endsWith = [&name](std::string_view suffix) {
        return name.size() > suffix.size() && name.ends_with(suffix);
    };
    return (endsWith(".heic") || endsWith(".heif")) && !isJpegName(name);
}

bool isPhotoName(std::string_view path)
{
    return isJpegName(path) || isHeicName(path);
}

}  // namespace fotoschlank
