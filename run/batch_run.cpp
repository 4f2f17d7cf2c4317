#include "run/batch_run.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/run_texts.h"
#include "platform/file_system.h"
#include "run/progress_sum.h"
#include "runtime/jpeg_rule.h"
#include "runtime/output_claims.h"
#include "runtime/photo_names.h"

namespace fotoschlank {

namespace {

// An entry that exists and is no folder (a link counts, whatever it leads to).
bool FileExists(const std::string& path)
{
    const auto kind = platform::entryKind(path, false);
    return kind != platform::EntryKind::Missing && kind != platform::EntryKind::Folder;
}

// Both report failure only through their result, which the clean-up ignores.
bool DeleteFile(const std::string& path)
{
    return platform::removeFile(path).ok();
}

bool RemoveDir(const std::string& path)
{
    // Fails for a folder that is not empty.
    return platform::entryKind(path, false) == platform::EntryKind::Folder && platform::removeEmptyFolder(path);
}

}  // namespace

BatchRun::BatchRun(RunWindow& window, RunEngine& engine) : window_(window), engine_(engine) {}

void BatchRun::BuSchreibeJPGinListboxClick()
{
    // Required: a click from the run's own event handling would start a
    // second run sharing the list and the folder with this one; it does
    // nothing instead.
    if (running_)
        return;
    running_ = true;
    try {
        run();
    } catch (...) {
        // Shown by the caller's guard; the screen stays as the run left it.
        endRun();
        throw;
    }
    endRun();
}

void BatchRun::endRun() noexcept
{
    engine_.endRun();
    running_ = false;
}

void BatchRun::run()
{
    window_.setStopVisible(true);
    Stopp = false;
    // Required: N is read when the run starts, M again once the list is made.
    const int N = window_.itemCount();
    window_.setStatusCaption(workingStatus(0, N));
    window_.setStatusColour(StatusColour::Red);
    window_.repaintStatus();

    Ordner = window_.chosenFolderPath();
    ZielOrdner = targetFolderOf(Ordner);
    if (!engine_.forceDirectories(ZielOrdner) || !engine_.openOutputFolder(ZielOrdner, Ordner)) {
        // Required: the early return leaves the status red and the stop
        // button shown.
        window_.showMessage(kOutputFolderProblem);
        return;
    }

    window_.jpegListClear();
    claims_.clear();
    // The check box is read once, here, where the folder is listed.
    treeRun_ = engine_.takesTrees() && window_.subfoldersChosen();
    if (treeRun_) {
        tree_.fill(window_, engine_, Ordner);
    } else {
        const int count = window_.itemCount();
        for (int k = 0; k < count; ++k) {
            const std::string name = ExtractFileName(window_.itemPath(k));
            if (isPhotoName(name))
                window_.jpegListAdd(name);
        }
    }

    // Over a tree the status counts and the bar runs over the run's files.
    const int M = treeRun_ ? window_.jpegListCount() : window_.itemCount();
    const int J = window_.jpegListCount();
    const int n = treeRun_ ? J : N;
    for (int i = 0; i < J; ++i) {
        window_.setStatusCaption(workingStatus(i + 1, n));
        // Required: the one place in a pass where events are handled; a
        // click here may stop the run or change the fields.
        window_.processMessages();
        if (Stopp) {
            // Before the question: work begun ahead is given up, nothing of
            // it was ever written, and the folder is let go of.
            engine_.endRun();
            Abbruch();
            return;
        }
        // Required: 100 / M added up in single precision, not i * 100 / M.
        window_.setProgressPosition(progressBefore(i, M));
        // Nothing but this run changes the list or the folder while it runs
        // (a click on the start button meanwhile does nothing), so the files
        // ahead are known now; their own passes still read both afresh.
        engine_.workAhead(sourcesFrom(i, J), window_.fieldTexts());
        const std::string name = window_.jpegListItem(i);
        if (treeRun_ && !tree_.enter(i, engine_, Ordner))
            continue;  // its folder failed; named at the end
        // Every failure, a copy that could not be written among them, ends
        // the run with the error box.
        claims_.claimOrThrow(treeRun_ ? TreeRunList::outputPathOf(ZielOrdner, name) : outputPathOf(ZielOrdner, name),
                             name);
        engine_.shrink(sourcePathOf(Ordner, name), treeRun_ ? TreeRunList::outputNameOf(name) : outputNameOf(name),
                       window_.fieldTexts());
    }

    window_.setStatusCaption("Fertig!");
    window_.setStatusColour(StatusColour::BtnFace);
    window_.repaintStatus();
    window_.setProgressPosition(0);
    if (const std::string failed = treeRun_ ? tree_.failureMessage() : std::string(); !failed.empty())
        window_.showMessage(failed);
    window_.showMessage("Die Dateien wurden komprimiert.");
    window_.setStopVisible(false);
}

std::vector<std::string> BatchRun::sourcesFrom(int i, int J) const
{
    std::vector<std::string> sources;
    const int end = std::min(J, i + std::max(engine_.filesAhead(), 1));
    if (end - i < 2)
        return sources;  // only the file at its turn: nothing ahead
    for (int k = i; k < end; ++k)
        sources.push_back(sourcePathOf(Ordner, window_.jpegListItem(k)));
    return sources;
}

std::vector<std::string> BatchRun::outputPaths() const
{
    std::vector<std::string> paths;
    const int count = window_.jpegListCount();
    for (int k = 0; k < count; ++k) {
        const std::string item = window_.jpegListItem(k);
        paths.push_back(treeRun_ ? TreeRunList::outputPathOf(ZielOrdner, item) : outputPathOf(ZielOrdner, item));
    }
    return paths;
}

void BatchRun::SBuSTOPClick()
{
    Stopp = true;
}

void BatchRun::Abbruch()
{
    window_.setStatusCaption("ABBRUCH!");
    window_.setStopVisible(false);
    if (window_.askWarning("Soll das Verzeichnis " + ZielOrdner + " samt Dateien gelöscht werden?")) {
        for (const std::string& path : outputPaths()) {
            if (FileExists(path))
                DeleteFile(path);
        }
        // The mirrored folders this run made, the deepest first; those that
        // hold other files stay.
        if (treeRun_) {
            const std::vector<std::string> made = engine_.madeFolders();
            for (auto folder = made.rbegin(); folder != made.rend(); ++folder)
                RemoveDir(*folder);
        }
        RemoveDir(ZielOrdner);
    }
    window_.setStatusCaption("Fertig!");
    window_.setStatusColour(StatusColour::BtnFace);
    window_.repaintStatus();
    window_.setProgressPosition(0);
}

}  // namespace fotoschlank
