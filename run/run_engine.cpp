/*
 * Carries out a run's file work: it holds the output folder open, shrinks each photo into it and,
 * with more than one worker, has later photos prepared meanwhile. openOutputFolder must succeed
 * before the first shrink; in a tree run useTreeFolder then redirects the following outputs.
 * workAhead starts work that shrink later collects by source path. endRun gives up the folders and
 * the pending work, while the list of made folders outlives it.
 */
#include "run/run_engine.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/mirrored_folder.h"
#include "engine/run_output_folder.h"
#include "engine/run_texts.h"
#include "platform/cores.h"
#include "runtime/errors.h"
#include "runtime/force_directories.h"

namespace fotoschlank {

RealRunEngine::RealRunEngine(int workers) : workers_(std::max(workers, 1))
{
    if (workers_ > 1)
        ahead_.emplace(static_cast<unsigned>(workers_));
}

int RealRunEngine::defaultWorkers()
{
    return static_cast<int>(std::min(platform::usableCores(), 64u));
}

bool RealRunEngine::forceDirectories(const std::string& path)
{
    return ForceDirectories(path);
}

bool RealRunEngine::openOutputFolder(const std::string& ZielOrdner, const std::string& Ordner)
{
    // The window's message gives no reason.
    folder_ = openRunOutputFolder(ZielOrdner, Ordner).folder;
    if (!folder_)
        return false;
    ZielOrdner_ = ZielOrdner;
    // Cleared here and not in endRun, because the clean-up after a stop asks for the made folders
    // when endRun has already been called.
    made_.clear();
    return true;
}

void RealRunEngine::endRun() noexcept
{
    // A stopped run calls endRun twice, before the question and on leaving; the second call finds
    // the folders already released.
    if (ahead_)
        ahead_->drop();
    mirrored_.reset();
    mirroredFailed_ = false;
    folder_.reset();
}

const OutputFolder* RealRunEngine::target() const
{
    // Without this check the files of a failed tree folder would land in the top folder.
    if (mirroredFailed_)
        return nullptr;
    return mirrored_ ? &*mirrored_ : folder_ ? &*folder_ : nullptr;
}

ShrinkResult RealRunEngine::shrink(const std::string& Quelle, const std::string& name, const FieldTexts& fields)
{
    const OutputFolder* folder = target();
    if (folder == nullptr) {
        // The run opens the folder before its first file and skips the
        // files of a tree folder that failed; this is only a safety net.
        throw Error(kOutputFolderProblem);
    }
    // With nothing prepared for this source, a null pointer is passed on and the file is shrunk
    // entirely at its turn.
    std::optional<PreparedShrink> prepared = ahead_ ? ahead_->take(Quelle) : std::nullopt;
    const ShrinkResult result = VerkleinereDatei(Quelle, *folder, name, fields, prepared ? &*prepared : nullptr);
    if (prepared && prepared->used)
        ++writtenFromAhead_;
    return result;
}

void RealRunEngine::workAhead(const std::vector<std::string>& sources, const FieldTexts& fields)
{
    if (!ahead_)
        return;
    std::vector<std::string> fresh;
    // Successive turns hand over overlapping lists: with 4 workers up to 8 files, most of them
    // known from the turn before. Those still held must not be begun twice.
    std::copy_if(sources.begin(), sources.end(), std::back_inserter(fresh),
                 [this](const std::string& source) { return !ahead_->holds(source); });
    if (fresh.empty())
        return;
    // Read once for all of them: the fields cannot change in between.
    const std::optional<ShrinkValues> values = fieldValuesNow(fields);
    if (!values)
        return;
    for (const std::string& source : fresh)
        ahead_->begin(source, *values);
}

std::vector<TreeFolder> RealRunEngine::listTree(const std::string& Ordner)
{
    return listFolderTree(Ordner);
}

std::string RealRunEngine::useTreeFolder(const std::string& relative, const std::string& sourceFolder)
{
    // Let go first, so that neither a failure nor a return to the top leaves the previous folder
    // as the target.
    mirrored_.reset();
    mirroredFailed_ = false;
    if (relative.empty())
        return {};
    MirroredFolder opened = openMirroredFolder(ZielOrdner_, relative, sourceFolder);
    // Levels made before a failure are recorded too, so that a stop's clean-up can remove them.
    made_.insert(made_.end(), opened.made.begin(), opened.made.end());
    mirrored_ = std::move(opened.folder);
    mirroredFailed_ = !mirrored_;
    return opened.failure;
}

}  // namespace fotoschlank
