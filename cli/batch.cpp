#include "cli/batch.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "cli/job_runner.h"
#include "cli/open_file_share.h"
#include "cli/tree_batch.h"
#include "engine/atomic_file.h"
#include "engine/jpeg_header.h"
#include "engine/run_output_folder.h"
#include "engine/run_texts.h"
#include "listing/folder_tree.h"
#include "listing/view_order.h"
#include "platform/console.h"
#include "platform/console_text.h"
#include "platform/paths.h"
#include "runtime/errors.h"
#include "runtime/jpeg_rule.h"
#include "runtime/output_claims.h"
#include "runtime/photo_names.h"
#include "runtime/system_errors.h"

namespace fotoschlank::cli {
namespace {

// Runs `step`; a failure becomes the outcome's message, and the outcome no result.
template <typename Step>
void guarded(FileOutcome& outcome, Step step)
{
    try {
        step();
        return;
    } catch (const EWriteError& e) {
        // The report says why, as it does for a folder; the window keeps the bare message.
        outcome.error = e.what();
        if (e.systemError() != 0)
            outcome.error += ". " + systemErrorText(e.systemError());
    } catch (const std::exception& e) {
        outcome.error = userMessageOf(e);
    } catch (...) {
        outcome.error = "Unbekannter Fehler";
    }
    outcome.result.reset();
}

}  // namespace

void printOnStderr(const std::string& message)
{
    platform::writeText(stderr, "fotoschlank-batch: " + message + '\n');
}

FileOutcome startOne(const std::string& source, const OutputFolder& folder, const std::string& name,
                     const Settings& settings)
{
    FileOutcome outcome;
    guarded(outcome, [&] { outcome.result = shrinkFile(source, folder, name, settings); });
    return outcome;
}

void finishOne(FileOutcome& outcome, const OutputFolder& folder, const std::string& outputName)
{
    if (outcome.failed())
        return;
    guarded(outcome, [&] {
        if (DeferredCommits* commits = folder.deferredCommits())
            commits->waitFor(outputName);
        if (!outcome.result->reencoded)
            outcome.copiedFrame = outcome.result->copiedFrame;
    });
}

ExitCode runBatch(const Options& options)
{
    // Absolute without a trailing separator, so that messages and the output
    // paths read naturally ("/a/b/Komprimiert", not "/a/b//Komprimiert").
    const auto absolute = platform::absolutePath(options.folder);
    if (!absolute) {
        printOnStderr(unreadableFolderMessage(options.folder, absolute.error()));
        return ExitFailed;
    }
    const std::string& folder = *absolute;

    // Listed before anything is created, so that a mistyped folder name never
    // leaves a new folder with an empty "Komprimiert" behind.
    auto entries = listInViewOrder(folder);
    if (!entries) {
        printOnStderr(unreadableFolderMessage(folder, entries.error()));
        return ExitFailed;
    }

    // What the run takes, before anything is made: a folder (or tree) without
    // photos gets no output folder.
    std::vector<std::string> names;
    std::vector<std::string> sources;
    std::vector<std::string> refusals;  // of a name whose output an earlier one has
    std::vector<TreeFolder> tree;
    bool anyPhoto = false;
    if (options.subfolders) {
        tree = listFolderTree(folder);
        anyPhoto = std::any_of(tree.begin(), tree.end(), [](const TreeFolder& level) {
            return std::any_of(level.files.begin(), level.files.end(),
                               [](const std::string& name) { return isPhotoName(name); });
        });
    } else {
        OutputClaims claims;
        for (platform::FolderEntry& entry : *entries) {
            if (isPhotoName(entry.name)) {
                sources.push_back(sourcePathOf(folder, entry.name));
                refusals.push_back(claims.claim(outputNameOf(entry.name), entry.name).value_or(""));
                names.push_back(std::move(entry.name));
            }
        }
        anyPhoto = !names.empty();
    }

    std::optional<RunOutputFolder> opened;
    if (anyPhoto) {
        try {
            opened = createRunOutputFolder(targetFolderOf(folder), folder);
        } catch (const std::exception& e) {
            printOnStderr(userMessageOf(e));
            return ExitFailed;
        }
        if (!opened->folder) {
            // The window's message, with the reason the window does not give.
            printOnStderr(kOutputFolderProblem + " " + opened->reason);
            return ExitFailed;
        }
    }
    OutputFolder* outputFolder = opened ? &*opened->folder : nullptr;
    if (options.subfolders)
        return runTreeBatch(options, tree, targetFolderOf(folder), outputFolder);
    if (!outputFolder) {
        printOnStderr(summaryLine(RunTally{}));
        return ExitOk;
    }

    // A worker goes on with its next file while its output is synced and
    // renamed; each report line waits until its file is in place. No more
    // threads than files: a folder without photos starts none. Under a low
    // limit of open files, fewer of both, and none at all when not even one
    // file could be done.
    const auto wantedWorkers = static_cast<unsigned>(std::min<std::size_t>({options.jobs, kMostWorkers, names.size()}));
    const OpenFileShare share =
        shareOpenFilesOfRun(sources, wantedWorkers, wantedWorkers * DeferredCommits::kOpenPerThread);
    if (wantedWorkers > 0 && share.workers == 0) {
        printOnStderr(tooFewOpenFiles(share));
        return ExitFailed;
    }
    DeferredCommits commits(share.workers, share.waitingOutputs);
    outputFolder->deferCommitsTo(commits);

    const Settings settings{options.pixelLimit, bytesOfKb(options.sizeTargetKb), options.metadata};

    std::vector<FileOutcome> outcomes(names.size());
    RunTally tally;
    ProgressDisplay progress(platform::isTerminal(stderr), names.size());
    progress.show(0);

    JobCallbacks callbacks;
    callbacks.work = [&](std::size_t i) {
        if (!refusals[i].empty())
            outcomes[i].error = refusals[i];
        else
            outcomes[i] = startOne(sources[i], *outputFolder, outputNameOf(names[i]), settings);
    };
    // A reader that has gone (`| head -1`) cuts the report, not the run.
    bool reportCut = false;
    callbacks.deliver = [&](std::size_t i) {
        finishOne(outcomes[i], *outputFolder, outputNameOf(names[i]));
        tally.add(outcomes[i]);
        if (reportCut)
            return;
        progress.print(stdout, formatLine(names[i], outcomes[i]));
        reportCut = std::ferror(stdout) != 0;
    };
    callbacks.progress = [&](std::size_t finished) { progress.show(finished); };
    runInOrder(names.size(), share.workers, callbacks);
    progress.clear();
    printOnStderr(summaryLine(tally));

    if (reportCut) {
        printOnStderr(kReportCut);
        return ExitReportCut;
    }
    return tally.failed > 0 ? ExitFailed : ExitOk;
}

}  // namespace fotoschlank::cli
