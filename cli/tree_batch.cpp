#include "cli/tree_batch.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "cli/job_runner.h"
#include "cli/open_file_share.h"
#include "engine/mirrored_folder.h"
#include "listing/folder_tree.h"
#include "platform/console.h"
#include "platform/console_text.h"
#include "platform/paths.h"
#include "runtime/jpeg_rule.h"
#include "runtime/photo_names.h"
#include "runtime/system_errors.h"

namespace fotoschlank::cli {
namespace {

// One line of the report: a file with the output folder it goes to, or a
// folder that failed as a whole (no output folder, the reason instead).
struct TreeItem {
    const TreeFolder* source = nullptr;
    const OutputFolder* output = nullptr;
    std::string name;   // the file's name in its folder
    std::string shown;  // its path relative to the chosen folder, or the failed folder's
    std::string failure;
};

std::string slashed(std::string relative)
{
    std::replace(relative.begin(), relative.end(), platform::kPathSeparator, '/');
    return relative;
}

}  // namespace

ExitCode runTreeBatch(const Options& options, const std::vector<TreeFolder>& tree, const std::string& targetFolder,
                      const OutputFolder* topOutput)
{
    // Sized once: the items point into both.
    std::vector<std::optional<OutputFolder>> mirrored(tree.size());
    std::vector<TreeItem> items;
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const TreeFolder& source = tree[i];
        // Relative paths in the report with "/" on every system.
        const std::string shown = source.relative.empty() ? "." : slashed(source.relative);
        if (source.error != 0) {
            items.push_back(
                {&source,
                 nullptr,
                 {},
                 shown,
                 "Der Ordner \"" + source.path + "\" kann nicht gelesen werden. " + systemErrorText(source.error)});
            continue;
        }
        std::vector<const std::string*> jpegs;
        for (const std::string& name : source.files) {
            if (isPhotoName(name))
                jpegs.push_back(&name);
        }
        // A folder without photos gets no output folder.
        if (jpegs.empty())
            continue;
        const OutputFolder* output = topOutput;
        if (!source.relative.empty()) {
            MirroredFolder opened = openMirroredFolder(targetFolder, source.relative, source.path);
            if (!opened.folder) {
                items.push_back({&source, nullptr, {}, shown, opened.failure});
                continue;
            }
            mirrored[i] = std::move(opened.folder);
            output = &*mirrored[i];
        }
        for (const std::string* name : jpegs)
            items.push_back({&source, output, *name, slashed(relativePathOf(source.relative, *name)), {}});
    }

    // Its outputs are put in place by the workers themselves; under a low
    // limit of open files fewer of them, counted with every output folder
    // open.
    std::vector<std::string> sources;
    for (const TreeItem& item : items) {
        if (item.output)
            sources.push_back(sourcePathOf(item.source->path, item.name));
    }
    const auto wantedWorkers = static_cast<unsigned>(std::min<std::size_t>({options.jobs, kMostWorkers, items.size()}));
    const OpenFileShare share = shareOpenFilesOfRun(sources, wantedWorkers, 0);
    if (!sources.empty() && share.workers == 0) {
        platform::writeText(stderr, "fotoschlank-batch: " + tooFewOpenFiles(share) + '\n');
        return ExitFailed;
    }

    const Settings settings{options.pixelLimit, std::int64_t{options.sizeTargetKb} * 1000, options.metadata};
    std::vector<FileOutcome> outcomes(items.size());
    RunTally tally;
    std::size_t failedFolders = 0;
    ProgressDisplay progress(platform::isTerminal(stderr), items.size());
    progress.show(0);

    JobCallbacks callbacks;
    callbacks.work = [&](std::size_t i) {
        const TreeItem& item = items[i];
        if (item.output)
            outcomes[i] =
                startOne(sourcePathOf(item.source->path, item.name), *item.output, outputNameOf(item.name), settings);
        else
            outcomes[i].error = item.failure;
    };
    bool reportCut = false;
    callbacks.deliver = [&](std::size_t i) {
        const TreeItem& item = items[i];
        if (item.output) {
            finishOne(outcomes[i], *item.output, outputNameOf(item.name));
            tally.add(outcomes[i]);
        } else {
            ++failedFolders;
        }
        if (reportCut)
            return;
        progress.print(stdout, formatLine(item.shown, outcomes[i]));
        reportCut = std::ferror(stdout) != 0;
    };
    callbacks.progress = [&](std::size_t finished) { progress.show(finished); };
    runInOrder(items.size(), share.workers, callbacks);
    progress.clear();
    platform::writeText(stderr, "fotoschlank-batch: " + summaryLine(tally, failedFolders) + '\n');

    if (reportCut) {
        platform::writeText(stderr, "fotoschlank-batch: Die Ausgabe wurde vorzeitig geschlossen; der Bericht ist "
                                    "unvollständig, alle Dateien wurden bearbeitet.\n");
        return ExitReportCut;
    }
    return tally.failed + failedFolders > 0 ? ExitFailed : ExitOk;
}

}  // namespace fotoschlank::cli
