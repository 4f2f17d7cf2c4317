#include "cli/tree_batch.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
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
#include "runtime/output_claims.h"
#include "runtime/photo_names.h"
#include "runtime/system_errors.h"

namespace fotoschlank::cli {
namespace {

// The mirrored output folder of one tree folder with photos: made and
// opened when the run reaches its first photo, closed once its last output
// is in place, so that the files open do not grow with the tree.
struct MirroredSlot {
    const TreeFolder* source = nullptr;
    std::string shown;           // the folder's path relative to the chosen one
    std::size_t photosLeft = 0;  // not yet delivered
    bool tried = false;          // made and opened, or failed
    bool failureReported = false;
    std::optional<OutputFolder> folder;
    std::string failure;
};

// One line of the report: a file with the folder it goes to (none: the top
// output folder), or a folder that could not be listed.
struct TreeItem {
    const TreeFolder* source = nullptr;
    MirroredSlot* slot = nullptr;
    std::string name;   // the file's name in its folder
    std::string shown;  // its path relative to the chosen folder, or the failed folder's
    std::string failure;
    std::string sameOutput;  // an earlier file of its folder has its output name
};

std::string slashed(std::string relative)
{
    std::replace(relative.begin(), relative.end(), platform::kPathSeparator, '/');
    return relative;
}

// The mirrored folders open at once, at most `most`; the file whose turn
// it is to be delivered may always open its own, so the run never waits on
// itself.
class OpenSlots {
public:
    OpenSlots(const std::string& targetFolder, std::size_t most) : targetFolder_(targetFolder), most_(most) {}

    // The output folder of item `index` in `slot`, or null when it cannot be made.
    const OutputFolder* enter(MirroredSlot& slot, std::size_t index)
    {
        std::unique_lock lock(mutex_);
        if (!slot.tried) {
            changed_.wait(lock, [&] { return slot.tried || open_ < most_ || index == nextDelivered_; });
            if (!slot.tried) {
                MirroredFolder opened = openMirroredFolder(targetFolder_, slot.source->relative, slot.source->path);
                slot.tried = true;
                slot.failure = opened.failure;
                slot.folder = std::move(opened.folder);
                if (slot.folder)
                    ++open_;
            }
        }
        return slot.folder ? &*slot.folder : nullptr;
    }

    // After item `index` was delivered: its folder is closed after its last photo.
    void delivered(MirroredSlot* slot, std::size_t index)
    {
        {
            const std::lock_guard lock(mutex_);
            nextDelivered_ = index + 1;
            if (slot && --slot->photosLeft == 0 && slot->folder) {
                slot->folder.reset();
                --open_;
            }
        }
        changed_.notify_all();
    }

private:
    const std::string& targetFolder_;
    const std::size_t most_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t open_ = 0;
    std::size_t nextDelivered_ = 0;
};

}  // namespace

ExitCode runTreeBatch(const Options& options, const std::vector<TreeFolder>& tree, const std::string& targetFolder,
                      OutputFolder* topOutput)
{
    // Sized once: the items point into it.
    std::deque<MirroredSlot> slots;
    std::vector<TreeItem> items;
    for (const TreeFolder& source : tree) {
        // Relative paths in the report with "/" on every system.
        const std::string shown = source.relative.empty() ? "." : slashed(source.relative);
        if (source.error != 0) {
            items.push_back({&source, nullptr, {}, shown, unreadableFolderMessage(source.path, source.error), {}});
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
        MirroredSlot* slot = nullptr;
        if (!source.relative.empty()) {
            slot = &slots.emplace_back();
            slot->source = &source;
            slot->shown = shown;
            slot->photosLeft = jpegs.size();
        }
        OutputClaims claims;
        for (const std::string* name : jpegs) {
            items.push_back({&source,
                             slot,
                             *name,
                             slashed(relativePathOf(source.relative, *name)),
                             {},
                             claims.claim(outputNameOf(*name), *name).value_or("")});
        }
    }

    // Into mirrored folders the workers put their outputs in place
    // themselves; under a low limit of open files fewer of them, counted
    // with a mirrored folder open for each file at work and one more. Into
    // the top folder alone they leave that to the commits deferred.
    std::vector<std::string> sources;
    for (const TreeItem& item : items) {
        if (item.failure.empty())
            sources.push_back(sourcePathOf(item.source->path, item.name));
    }
    const auto wantedWorkers = static_cast<unsigned>(std::min<std::size_t>({options.jobs, kMostWorkers, items.size()}));
    const bool deferred = slots.empty() && topOutput != nullptr;
    const std::size_t waiting = deferred        ? wantedWorkers * DeferredCommits::kOpenPerThread
                                : slots.empty() ? 0
                                                : std::size_t{wantedWorkers} + 1;
    const OpenFileShare share = shareOpenFilesOfRun(sources, wantedWorkers, waiting);
    if (!sources.empty() && share.workers == 0) {
        printOnStderr(tooFewOpenFiles(share));
        return ExitFailed;
    }
    std::optional<DeferredCommits> commits;
    if (deferred) {
        commits.emplace(share.workers, share.waitingOutputs);
        topOutput->deferCommitsTo(*commits);
    }
    OpenSlots open(targetFolder, std::max<std::size_t>(share.waitingOutputs, 1));

    const Settings settings{options.pixelLimit, bytesOfKb(options.sizeTargetKb), options.metadata};
    std::vector<FileOutcome> outcomes(items.size());
    std::vector<const OutputFolder*> outputs(items.size(), nullptr);
    RunTally tally;
    std::size_t failedFolders = 0;
    ProgressDisplay progress(platform::isTerminal(stderr), items.size());
    progress.show(0);

    JobCallbacks callbacks;
    callbacks.work = [&](std::size_t i) {
        const TreeItem& item = items[i];
        if (!item.failure.empty())
            return;
        outputs[i] = item.slot ? open.enter(*item.slot, i) : topOutput;
        if (outputs[i] && !item.sameOutput.empty())
            outcomes[i].error = item.sameOutput;
        else if (outputs[i])
            outcomes[i] =
                startOne(sourcePathOf(item.source->path, item.name), *outputs[i], outputNameOf(item.name), settings);
    };
    bool reportCut = false;
    callbacks.deliver = [&](std::size_t i) {
        const TreeItem& item = items[i];
        std::string line;
        if (!item.failure.empty()) {
            // A folder that could not be listed: one line in its place.
            ++failedFolders;
            outcomes[i].error = item.failure;
            line = formatLine(item.shown, outcomes[i]);
        } else if (!outputs[i]) {
            // A folder whose output folder could not be made: one line, at its first photo.
            if (!item.slot->failureReported) {
                item.slot->failureReported = true;
                ++failedFolders;
                outcomes[i].error = item.slot->failure;
                line = formatLine(item.slot->shown, outcomes[i]);
            }
        } else {
            finishOne(outcomes[i], *outputs[i], outputNameOf(item.name));
            tally.add(outcomes[i]);
            line = formatLine(item.shown, outcomes[i]);
        }
        open.delivered(item.slot, i);
        if (reportCut || line.empty())
            return;
        progress.print(stdout, line);
        reportCut = std::ferror(stdout) != 0;
    };
    callbacks.progress = [&](std::size_t finished) { progress.show(finished); };
    runInOrder(items.size(), share.workers, callbacks);
    progress.clear();
    printOnStderr(summaryLine(tally, failedFolders));

    if (reportCut) {
        printOnStderr(kReportCut);
        return ExitReportCut;
    }
    return tally.failed + failedFolders > 0 ? ExitFailed : ExitOk;
}

}  // namespace fotoschlank::cli
