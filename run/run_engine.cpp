#include "run/run_engine.h"

#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/atomic_file.h"
#include "engine/decode_ahead.h"
#include "engine/run_output_folder.h"
#include "runtime/force_directories.h"

namespace fotoschlank {

namespace {

// What the engine's functions share over a run.
struct RunState {
    std::optional<OutputFolder> folder;
    DecodeAhead ahead;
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
        return state->folder.has_value();
    };
    engine.closeOutputFolder = [state] { state->folder.reset(); };
    engine.shrink = [state](const std::string& Quelle, const std::string& name, const FieldTexts& fields) {
        if (!state->folder)
            throw std::logic_error("no output folder is open");  // the run opens it before the first file
        return VerkleinereDatei(Quelle, *state->folder, name, fields, state->ahead);
    };
    if (ahead) {
        engine.upcoming = [state](std::optional<std::string> nextQuelle) {
            state->ahead.setNext(std::move(nextQuelle));
        };
        engine.dropAhead = [state] { state->ahead.discard(); };
    }
    return engine;
}

}  // namespace fotoschlank
