// The engine calls the batch run makes, as replaceable functions so that the
// run's order of steps can be tested without decoding a single picture.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "listing/folder_tree.h"
#include "run/window_shrink.h"

namespace fotoschlank {

struct RunEngine {
    // Shrinks Quelle into the output file `name` ("klein_" + the listed name)
    // of the output folder that openOutputFolder opened for this run.
    std::function<ShrinkResult(const std::string& Quelle, const std::string& name, const FieldTexts& fields)> shrink;
    std::function<bool(const std::string& path)> forceDirectories;
    // Opens the created output folder for the run. False when it cannot be
    // opened or resolves to the run's own folder (a "Komprimiert" link to
    // "."): then nothing may be written, or outputs would replace sources.
    std::function<bool(const std::string& ZielOrdner, const std::string& Ordner)> openOutputFolder;
    // Lets go of the output folder when the run ends, however it ends: a
    // stop's clean-up may then remove it (Windows refuses to remove a folder
    // that is held open). Optional.
    std::function<void()> closeOutputFolder;

    // Both optional. Told before each file which source comes after it
    // (nothing after the last), so that it can be read and decoded while
    // this one is encoded; the file's own turn still takes every step.
    std::function<void(std::optional<std::string> nextQuelle)> upcoming;
    // Drops whatever was done ahead; on every way out of the file loop.
    std::function<void()> dropAhead;

    // A run over a folder tree (run/tree_run.h); all three optional.
    // The tree below Ordner, in the order a run takes it.
    std::function<std::vector<TreeFolder>(const std::string& Ordner)> listTree;
    // Makes the output folder of the tree folder at `relative` (empty: the
    // top one) the one the next shrinks write into, made below ZielOrdner
    // if need be; empty, or why that cannot be (then the folder fails alone).
    std::function<std::string(const std::string& relative, const std::string& sourceFolder)> useTreeFolder;
    // The mirrored folders the run made, in the order it made them.
    std::function<std::vector<std::string>()> madeFolders;
};

// The window's VerkleinereDatei and the run-time's ForceDirectories. The
// output folder is opened once per run, and every output is written relative
// to the open folder, so that it cannot be swapped during the run. The next
// file is read and decoded on a second thread while the current one is
// encoded and written (engine/decode_ahead.h); `ahead` false does every file
// at its turn only.
RunEngine realRunEngine(bool ahead = true);

}  // namespace fotoschlank
