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
    // photos gets no output folder. A folder alone is a tree of one folder,
    // every entry of it a file to judge by its name (a folder named like a
    // photo fails its own line).
    std::vector<TreeFolder> tree;
    if (options.subfolders) {
        tree = listFolderTree(folder);
    } else {
        TreeFolder top;
        top.path = folder;
        for (platform::FolderEntry& entry : *entries) {
            top.fileSizes.push_back(entry.size);
            top.files.push_back(std::move(entry.name));
        }
        tree.push_back(std::move(top));
    }
    const bool anyPhoto = std::any_of(tree.begin(), tree.end(), [](const TreeFolder& level) {
        return std::any_of(level.files.begin(), level.files.end(),
                           [](const std::string& name) { return isPhotoName(name); });
    });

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
    return runTreeBatch(options, tree, targetFolderOf(folder), opened ? &*opened->folder : nullptr);
}

}  // namespace fotoschlank::cli
