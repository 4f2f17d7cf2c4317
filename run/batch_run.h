// The batch run of the start button and the stop with its clean-up. The run
// executes inside the click handler on the UI thread; it lets waiting events
// be handled once before each file, which is where a stop click (or another
// click of the window) gets in.
#pragma once

#include <string>
#include <vector>

#include "run/run_engine.h"
#include "run/run_window.h"
#include "run/tree_run.h"
#include "runtime/output_claims.h"

namespace fotoschlank {

class BatchRun {
public:
    BatchRun(RunWindow& window, RunEngine& engine);

    // The run. Exceptions leave it unhandled: the caller's guard shows them,
    // and the screen stays as the run left it. A click while a run is going
    // on (from its own event processing) does nothing.
    void BuSchreibeJPGinListboxClick();

    // Only records the request; the run looks at it before its next file.
    void SBuSTOPClick();

    bool running() const noexcept { return running_; }

    // The output path of every name on the last run's list, written or not.
    std::vector<std::string> outputPaths() const;

    // Main window state. At start both texts are empty and Stopp is false.
    std::string Ordner;      // folder of the current run
    std::string ZielOrdner;  // Ordner + "/Komprimiert"
    bool Stopp = false;      // cleared at each run's start, set only by SBuSTOPClick

private:
    void run();
    void endRun() noexcept;
    void Abbruch();
    // The sources of file i and those after it that are handed over now.
    std::vector<std::string> sourcesFrom(int i, int J) const;

    RunWindow& window_;
    RunEngine& engine_;
    bool running_ = false;
    // The run's list over a folder tree, when the window asks for one.
    bool treeRun_ = false;
    TreeRunList tree_;
    // The output names given out so far in this run.
    OutputClaims claims_;
};

}  // namespace fotoschlank
