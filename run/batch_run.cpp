#include "run/batch_run.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/run_texts.h"
#include "platform/file_system.h"
#include "runtime/jpeg_rule.h"
#include "runtime/photo_names.h"

namespace fotoschlank {

namespace {

// Resets the running mark however the run ends, exceptions included.
class RunningMark {
public:
    explicit RunningMark(bool& flag) : flag_(flag) { flag_ = true; }
    ~RunningMark() { flag_ = false; }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

private:
    bool& flag_;
};

// Closes the run's output folder however the run ends, exceptions included,
// or earlier, before a stop's clean-up.
class OutputFolderRelease {
public:
    explicit OutputFolderRelease(const std::function<void()>& close) : close_(close) {}
    ~OutputFolderRelease() { now(); }
    OutputFolderRelease(const OutputFolderRelease&) = delete;
    OutputFolderRelease& operator=(const OutputFolderRelease&) = delete;

    void now()
    {
        if (close_ && !closed_)
            close_();
        closed_ = true;
    }

private:
    const std::function<void()>& close_;
    bool closed_ = false;
};

// Drops the work done ahead however the file loop ends, exceptions included.
class AheadDrop {
public:
    explicit AheadDrop(const RunEngine& engine) : engine_(engine) {}
    ~AheadDrop() { drop(); }
    AheadDrop(const AheadDrop&) = delete;
    AheadDrop& operator=(const AheadDrop&) = delete;

    void drop() const noexcept
    {
        if (engine_.dropAhead)
            engine_.dropAhead();
    }

private:
    const RunEngine& engine_;
};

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

BatchRun::BatchRun(RunWindow& window, RunEngine engine) : window_(window), engine_(std::move(engine)) {}

void BatchRun::BuSchreibeJPGinListboxClick()
{
    // A click from inside a run's own event processing would start a second
    // run that shares the list and the folder with this one.
    if (running_)
        return;
    const RunningMark mark(running_);

    window_.setStopVisible(true);
    Stopp = false;
    const int N = window_.itemCount();
    window_.setStatusCaption(workingStatus(0, N));
    window_.setStatusColour(StatusColour::Red);
    window_.repaintStatus();

    Ordner = window_.chosenFolderPath();
    ZielOrdner = targetFolderOf(Ordner);
    if (!engine_.forceDirectories(ZielOrdner) || !engine_.openOutputFolder(ZielOrdner, Ordner)) {
        window_.showMessage(kOutputFolderProblem);
        return;
    }
    OutputFolderRelease release(engine_.closeOutputFolder);

    window_.jpegListClear();
    // The check box is read once, here, where the folder is listed.
    treeRun_ = engine_.listTree && window_.subfoldersChosen();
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
    float step = 0.0f;
    if (M >= 1)
        step = 100.0f / static_cast<float>(M);
    float sum = 0.0f;
    const int J = window_.jpegListCount();

    const AheadDrop ahead(engine_);
    const int n = treeRun_ ? J : N;
    for (int i = 0; i < J; ++i) {
        window_.setStatusCaption(workingStatus(i + 1, n));
        window_.processMessages();
        if (Stopp) {
            // Before the question: a file begun ahead is given up, and
            // nothing of it was ever written.
            ahead.drop();
            release.now();
            Abbruch();
            return;
        }
        window_.setProgressPosition(static_cast<int>(sum));
        sum += step;
        const std::string name = window_.jpegListItem(i);
        // Nothing but this run changes the list or the folder while it runs
        // (a click on the start button meanwhile does nothing), so the next
        // file is known now; its own pass still reads both afresh.
        if (engine_.upcoming) {
            engine_.upcoming(i + 1 < J ? std::optional(sourcePathOf(Ordner, window_.jpegListItem(i + 1)))
                                       : std::nullopt);
        }
        if (treeRun_ && !tree_.enter(i, engine_, Ordner))
            continue;  // its folder failed; named at the end
        // Every failure, a copy that could not be written among them, ends
        // the run with the error box.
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

void BatchRun::SBuSTOPClick()
{
    Stopp = true;
}

void BatchRun::Abbruch()
{
    window_.setStatusCaption("ABBRUCH!");
    window_.setStopVisible(false);
    if (window_.askWarning("Soll das Verzeichnis " + ZielOrdner + " samt Dateien gelöscht werden?")) {
        const int count = window_.jpegListCount();
        for (int k = 0; k < count; ++k) {
            const std::string item = window_.jpegListItem(k);
            const std::string path =
                treeRun_ ? TreeRunList::outputPathOf(ZielOrdner, item) : outputPathOf(ZielOrdner, item);
            if (FileExists(path))
                DeleteFile(path);
        }
        // The mirrored folders this run made, the deepest first; those that
        // hold other files stay.
        if (treeRun_ && engine_.madeFolders) {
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
