#include "run/run_engine.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/atomic_file.h"
#include "engine/decode_ahead.h"
#include "engine/mirrored_folder.h"
#include "engine/run_output_folder.h"
#include "runtime/force_directories.h"

namespace fotoschlank {

namespace {

// What the engine's functions share over a run.
struct RunState {
    std::optional<OutputFolder> folder;
    DecodeAhead ahead;
    // In a run over a tree: the mirrored folder now written into, if not the
    // top one, and every level the run made.
    std::optional<OutputFolder> mirrored;
    bool mirroredFailed = false;  // then nothing may be written until the next folder
    std::vector<std::string> made;
    std::string ZielOrdner;

    const OutputFolder* target() const
    {
        if (mirroredFailed)
            return nullptr;
        return mirrored ? &*mirrored : folder ? &*folder : nullptr;
    }
};

}  // namespace

RunEngine realRunEngine(bool ahead)
{
    auto state = std::make_shared<RunState>();

    RunEngine engine;
    engine.forceDirectories = &ForceDirectories;
    engine.openOutputFolder = [state](const std::string& ZielOrdner, const std::string& Ordner) {
        // The window's message gives no reason.
        state->folder = openRunOutputFolder(ZielOrdner, Ordner).folder;
        if (!state->folder)
            return false;
        state->ZielOrdner = ZielOrdner;
        state->made.clear();
        return true;
    };
    engine.closeOutputFolder = [state] {
        state->mirrored.reset();
        state->mirroredFailed = false;
        state->folder.reset();
    };
    engine.shrink = [state](const std::string& Quelle, const std::string& name, const FieldTexts& fields) {
        if (!state->target())
            throw std::logic_error("no output folder is open");  // the run opens it before the first file
        return VerkleinereDatei(Quelle, *state->target(), name, fields, state->ahead);
    };
    engine.listTree = &listFolderTree;
    engine.useTreeFolder = [state](const std::string& relative, const std::string& sourceFolder) {
        state->mirrored.reset();
        state->mirroredFailed = false;
        if (relative.empty())
            return std::string();
        MirroredFolder opened = openMirroredFolder(state->ZielOrdner, relative, sourceFolder);
        state->made.insert(state->made.end(), opened.made.begin(), opened.made.end());
        state->mirrored = std::move(opened.folder);
        state->mirroredFailed = !state->mirrored;
        return opened.failure;
    };
    engine.madeFolders = [state] { return state->made; };
    if (ahead) {
        engine.upcoming = [state](std::optional<std::string> nextQuelle) {
            state->ahead.setNext(std::move(nextQuelle));
        };
        engine.dropAhead = [state] { state->ahead.discard(); };
    }
    return engine;
}

}  // namespace fotoschlank
