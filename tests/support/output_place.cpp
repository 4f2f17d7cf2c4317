/*
 * Splits a target path into an opened folder and a file name, the form in which shrinkFile() takes
 * its output.
 */
#include "tests/support/output_place.h"

#include <filesystem>
#include <stdexcept>
#include <utility>

#include "platform/paths.h"

namespace fotoschlank::test {

OutputPlace outputPlaceOf(const std::string& target)
{
    // "/" on every system, and "\\" too where it separates.
    const auto slash = target.find_last_of(platform::kPathSeparator == '/' ? "/" : "/\\");
    // Without a separator, as in "a.jpg", the folder is "." and npos + 1 wraps to 0 below, so the
    // whole path is the name.
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
    auto opened = OutputFolder::open(folder);
    if (!opened)
        throw std::runtime_error("cannot open the folder " + folder);
    return {std::move(*opened), target.substr(slash + 1)};
}

ShrinkResult shrinkTo(const std::string& source, const std::string& target, const Settings& settings)
{
    const OutputPlace out = outputPlaceOf(target);
    return shrinkFile(source, out.folder, out.name, settings);
}

std::optional<OutputPlace> inVanishedFolder(const TempFolder& dir, const std::string& name)
{
    const std::filesystem::path folder = fsPath(dir.file("Komprimiert"));
    std::filesystem::create_directory(folder);
    OutputPlace place = outputPlaceOf(dir.file("Komprimiert/" + name));
    std::error_code refused;
    // The folder is removed only after the place has opened it. A system that refuses to remove an
    // open folder cannot show this case, and the caller gets nullopt.
    std::filesystem::remove(folder, refused);
    if (refused)
        return std::nullopt;
    return place;
}

}  // namespace fotoschlank::test
