/*
 * Opens the folder, refuses it when it is the source folder, and only then clears it; a failure at
 * any step comes back as a reason without a folder.
 */
#include "engine/run_output_folder.h"

#include <utility>

#include "runtime/file_names.h"
#include "runtime/force_directories.h"
#include "runtime/system_errors.h"

namespace fotoschlank {

RunOutputFolder openRunOutputFolder(const std::string& targetFolder, const std::string& sourceFolder)
{
    auto opened = OutputFolder::open(targetFolder);
    if (!opened)
        return {std::nullopt, systemErrorText(opened.error())};
    // Asked of the opened folder, so a link that leads back to the source is caught whatever its
    // path says.
    if (opened->isSameFolderAs(sourceFolder)) {
        // Appended piece by piece: "…" + std::string&& trips a false
        // -Wrestrict of GCC 12 in the optimised Windows build.
        std::string message = "\"";
        message += ExtractFileName(targetFolder);
        message += "\" ist der Quellordner selbst";
        return {std::nullopt, std::move(message)};
    }
    // Comes after the check above, so that nothing is ever deleted in the source folder.
    opened->removeAbandonedTemporaries();
    return {std::move(*opened), {}};
}

RunOutputFolder createRunOutputFolder(const std::string& targetFolder, const std::string& sourceFolder)
{
    if (const auto created = ForceDirectoriesFor(targetFolder); !created)
        return {std::nullopt, systemErrorText(created.error())};
    return openRunOutputFolder(targetFolder, sourceFolder);
}

}  // namespace fotoschlank
