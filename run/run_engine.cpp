#include "run/run_engine.h"

#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/atomic_file.h"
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
    engine.closeOutputFolder = [folder] { folder->reset(); };
    engine.shrink = [folder](const std::string& Quelle, const std::string& name, const FieldTexts& fields) {
        if (!*folder)
            throw std::logic_error("no output folder is open");  // the run opens it before the first file
        return VerkleinereDatei(Quelle, **folder, name, fields);
    };
    return engine;
}

}  // namespace fotoschlank
