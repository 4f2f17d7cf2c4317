#include "engine/mirrored_folder.h"

#include "platform/file_system.h"
#include "platform/paths.h"
#include "runtime/system_errors.h"

namespace fotoschlank {

namespace {

const std::string kNoOutputFolder = "Es gab ein Problem beim Erstellen des Ordners für die neuen Bilddateien! ";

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
        if (!isFolderItself(path)) {
            result.failure = kNoOutputFolder + "\"" + path + "\" ist kein Ordner";
            return result;
        }
    }
    auto opened = OutputFolder::open(path);
    if (!opened) {
        result.failure = kNoOutputFolder + systemErrorText(opened.error());
        return result;
    }
    result.folder = std::move(*opened);
    if (result.folder->isSameFolderAs(sourceFolder)) {
        result.folder.reset();
        result.failure = kNoOutputFolder + "\"" + path + "\" ist der Quellordner selbst";
        return result;
    }
    result.folder->removeAbandonedTemporaries();
    return result;
}

}  // namespace fotoschlank
