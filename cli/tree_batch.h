// The tool's run over a folder tree; a run without --unterordner is the tree
// of the chosen folder alone. The outputs are mirrored below the chosen
// folder's output folder ("Urlaub/Tag 1/a.jpg" gives
// "Urlaub/Komprimiert/Tag 1/klein_a.jpg"); no output folder is made inside
// a subfolder.
#pragma once

#include <string>
#include <vector>

#include "cli/batch.h"
#include "listing/folder_tree.h"

namespace fotoschlank::cli {

// Runs over `tree`, listed below the chosen folder, whose own output folder
// `topOutput` at `targetFolder` the caller has opened and checked;
// null when the tree holds no photo, and then nothing is made. Each
// mirrored output folder is made level by level without following a link,
// checked against its own source folder and cleared of stray temporaries,
// when the run reaches its first photo, and closed once its last output is
// in place: the files open at once do not grow with the tree, and a folder
// without photos gets none. Where every photo goes to the top output folder,
// a worker goes on with its next file while its output is synced and
// renamed (engine/atomic_file.h); each report line waits until its file is
// in place.
// A subfolder that cannot be listed, or whose output folder cannot be made
// or used, fails alone with its "Fehler" line; the run goes on. Report lines
// name each file by its path relative to the chosen folder.
ExitCode runTreeBatch(const Options& options, const std::vector<TreeFolder>& tree, const std::string& targetFolder,
                      OutputFolder* topOutput);

}  // namespace fotoschlank::cli
