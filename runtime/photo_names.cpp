#include "runtime/photo_names.h"

#include <array>

#include "platform/paths.h"
#include "runtime/file_names.h"

namespace fotoschlank {

namespace {

struct NameEnding {
    std::string_view ending;  // lower-case
    PhotoFormat format;
    bool outputAddsJpg;  // the output is a JPEG that must not look like the source's kind
};

// Tried after the JPEG rule, which takes its names wherever ".jpg" stands.
constexpr std::array<NameEnding, 5> kEndings = {{
    {".heic", PhotoFormat::Heic, true},
    {".heif", PhotoFormat::Heic, true},
    {".jpeg", PhotoFormat::Jpeg, false},
    {".jpe", PhotoFormat::Jpeg, false},
    {".jfif", PhotoFormat::Jpeg, false},
}};

// The ending a name other than the JPEG rule's ends in; a name that is only
// the ending (".heic") has none.
const NameEnding* endingOf(std::string_view path)
{
    const std::string name = LowerCase(ExtractFileName(path));
    if (name.find(".jpg") != std::string::npos)
        return nullptr;
    for (const NameEnding& e : kEndings) {
        if (name.size() > e.ending.size() && name.ends_with(e.ending))
            return &e;
    }
    return nullptr;
}

}  // namespace

bool isJpegName(std::string_view path)
{
    return LowerCase(ExtractFileName(path)).find(".jpg") != std::string::npos;
}

bool isHeicName(std::string_view path)
{
    const NameEnding* e = endingOf(path);
    return e != nullptr && e->format == PhotoFormat::Heic;
}

std::optional<PhotoFormat> photoFormatOfName(std::string_view path)
{
    if (isJpegName(path))
        return PhotoFormat::Jpeg;
    if (const NameEnding* e = endingOf(path))
        return e->format;
    return std::nullopt;
}

bool isPhotoName(std::string_view path)
{
    return photoFormatOfName(path).has_value();
}

bool isFurtherPhotoName(std::string_view path)
{
    return endingOf(path) != nullptr;
}

std::string outputNameOf(std::string_view name)
{
    const NameEnding* e = endingOf(name);
    if (e != nullptr && e->outputAddsJpg)
        return "klein_" + std::string(name) + ".jpg";
    return "klein_" + std::string(name);
}

std::string outputPathOf(std::string_view zielOrdner, std::string_view name)
{
    return std::string(zielOrdner) + platform::kPathSeparator + outputNameOf(name);
}

}  // namespace fotoschlank
