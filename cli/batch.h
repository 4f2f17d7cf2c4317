// One run of the command-line tool over a folder: list it as the folder view
// would, create the output folder, shrink every photo, report each file.
#pragma once

#include <string>

#include "cli/options.h"
#include "cli/report.h"
#include "engine/atomic_file.h"

namespace fotoschlank::cli {

// Exit status of a run: every file done, or at least one failed (or the folder
// could not be listed or the output folder not created); ExitReportCut when
// stdout was closed before the report was complete (every file was still
// done). A termination signal ends the tool with 128 + the signal.
enum ExitCode : int { ExitOk = 0, ExitFailed = 1, ExitUsage = 2, ExitReportCut = 3 };

// Shrinks one file into the output file `name` of the run's output folder and
// never throws: an engine failure becomes the outcome's German message (a
// failed copy among them). In a folder that defers its commits
// (engine/atomic_file.h) the output may not be in place yet: finishOne
// waits for it.
FileOutcome startOne(const std::string& source, const OutputFolder& folder, const std::string& name,
                     const Settings& settings);

// Once the started file's output `outputName` is in place and on the disk
// (a failure to put it there becomes the outcome's message), takes the frame
// size a copy's header gave. Never throws.
void finishOne(FileOutcome& outcome, const OutputFolder& folder, const std::string& outputName);

// "fotoschlank-batch: " + message, on a line of its own on stderr.
void printOnStderr(const std::string& message);

inline constexpr const char* kReportCut =
    "Die Ausgabe wurde vorzeitig geschlossen; der Bericht ist unvollständig, alle Dateien wurden bearbeitet.";

ExitCode runBatch(const Options& options);

}  // namespace fotoschlank::cli
