/*
 * Builds the path one level at a time and settles each level before going below it, then hands the
 * deepest path to openRunOutputFolder for the checks a top folder gets. The first level that fails
 * ends the walk, and the levels made until then stay listed in the result.
 */
#include "engine/mirrored_folder.h"

#include <utility>

#include "engine/run_output_folder.h"
#include "engine/run_texts.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "runtime/system_errors.h"

namespace fotoschlank {

namespace {

const std::string kNoOutputFolder = kOutputFolderProblem + " ";

bool isFolderItself(const std::string& path)
{
    return platform::entryKind(path, false) == platform::EntryKind::Folder;
}

}  // namespace

MirroredFolder openMirroredFolder(const std::string& targetFolder, std::string_view relative,
                                  const std::string& sourceFolder)
{
    MirroredFolder result;
    std::string path = targetFolder;
    // "Tag 1/Abend" is taken as "Tag 1", then "Abend"; without a further separator the rest
    // becomes empty, which ends the loop.
    while (!relative.empty()) {
        const auto end = relative.find(platform::kPathSeparator);
        path += platform::kPathSeparator;
        path += relative.substr(0, end);
        relative = end == std::string_view::npos ? std::string_view() : relative.substr(end + 1);
        if (platform::entryKind(path, false) == platform::EntryKind::Missing) {
            const auto made = platform::makeFolder(path);
            if (made) {
                result.made.push_back(path);
            } else if (!isFolderItself(path)) {  // one made at the same moment by another run is as good
                result.failure = kNoOutputFolder + systemErrorText(made.error());
                return result;
            }
        }
        // Checked for levels found and levels just made alike, before anything is created below
        // them.
        if (!isFolderItself(path)) {
            result.failure = kNoOutputFolder + "\"" + path + "\" ist kein Ordner";
            return result;
        }
    }
    RunOutputFolder opened = openRunOutputFolder(path, sourceFolder);
    // The made levels are not removed again here.
    if (!opened.folder)
        result.failure = kNoOutputFolder + opened.reason;
    result.folder = std::move(opened.folder);
    return result;
}

}  // namespace fotoschlank
