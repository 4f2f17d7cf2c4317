/*
 * Divides a budget of open files between workers and waiting outputs by plain arithmetic, the
 * workers first. The form for a whole run works out the budget and the cost per file, then hands
 * both to that arithmetic.
 */
#include "cli/open_file_share.h"

#include <algorithm>

#include "platform/open_files.h"

namespace fotoschlank::cli {

namespace {

// A source and an output.
constexpr int kFilesOfOneFile = 2;

}  // namespace

OpenFileShare shareOpenFiles(std::int64_t left, int perFile, unsigned wantedWorkers, std::size_t wantedWaiting)
{
    OpenFileShare share;
    share.left = left;
    share.perFile = perFile;
    // Rounded down: 10 files left at 3 per file allow 3 workers. perFile must not be 0.
    const std::int64_t workers = std::min<std::int64_t>(wantedWorkers, left / perFile);
    if (workers <= 0)
        return share;
    share.workers = static_cast<unsigned>(workers);
    // With 10 left, 3 per file and only 2 workers wanted, 4 remain for outputs.
    const std::int64_t rest = left - workers * perFile;
    share.waitingOutputs = static_cast<std::size_t>(std::min(static_cast<std::int64_t>(wantedWaiting), rest));
    return share;
}

OpenFileShare shareOpenFilesOfRun(const std::vector<std::string>& sources, unsigned wantedWorkers,
                                  std::size_t wantedWaiting)
{
    int perFile = kFilesOfOneFile;
    // The costliest source sets the price for every worker, since the share knows only one cost.
    for (const std::string& source : sources)
        perFile = std::max(perFile, kFilesOfOneFile + platform::filesOpenOnTheWayTo(source));
    // Counted no further than the run could use.
    const std::int64_t enough = std::int64_t{wantedWorkers} * perFile + static_cast<std::int64_t>(wantedWaiting);
    return shareOpenFiles(platform::openFilesLeft(enough), perFile, wantedWorkers, wantedWaiting);
}

std::string tooFewOpenFiles(const OpenFileShare& share)
{
    return "Die Grenze der gleichzeitig geöffneten Dateien (ulimit -n) ist zu niedrig: frei " +
           std::to_string(share.left) + ", nötig für eine Datei " + std::to_string(share.perFile) +
           ". Keine Datei wurde bearbeitet.";
}

}  // namespace fotoschlank::cli
