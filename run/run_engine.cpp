#include "run/run_engine.h"

#include <memory>
#include <optional>

#include "engine/atomic_file.h"
#include "platform/paths.h"
#include "runtime/force_directories.h"

namespace fotoschlank {

RunEngine realRunEngine()
{
    // The output folder of the current run, shared by the engine's functions.
    auto folder = std::make_shared<std::optional<OutputFolder>>();

    RunEngine engine;
    engine.forceDirectories = &ForceDirectories;
    engine.openOutputFolder = [folder](const std::string& ZielOrdner, const std::string& Ordner) {
        *folder = OutputFolder::open(ZielOrdner);
        if (!*folder || (*folder)->isSameFolderAs(Ordner)) {
            folder->reset();
            return false;
        }
        (*folder)->removeAbandonedTemporaries();
        return true;
    };
    engine.shrink = [folder](const std::string& Quelle, const std::string& Ziel, const FieldTexts& fields) {
        // Ziel is ZielOrdner + "/" + "klein_" + name: within the open folder.
        const auto slash = Ziel.rfind(platform::kPathSeparator);
        if (*folder && slash == (*folder)->path().size() && Ziel.compare(0, slash, (*folder)->path()) == 0)
            return VerkleinereDatei(Quelle, **folder, Ziel.substr(slash + 1), fields);
        return VerkleinereDatei(Quelle, Ziel, fields);
    };
    return engine;
}

}  // namespace fotoschlank
