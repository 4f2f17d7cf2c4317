/*
 * Flattens a folder tree into two parallel sequences, the window's JPEG list and folders_, so that
 * one index finds a photo and its folder. fill() has to come before enter(), which uses that index
 * to switch the engine's output folder. Failures of both steps gather in failed_, from which
 * failureMessage() builds one text.
 */
#include "run/tree_run.h"

#include "platform/paths.h"
#include "runtime/jpeg_rule.h"
#include "runtime/photo_names.h"
#include "runtime/system_errors.h"

namespace fotoschlank {

namespace {

// The folder part of a relative path and the name after it.
std::pair<std::string, std::string> split(const std::string& item)
{
    const auto slash = item.rfind(platform::kPathSeparator);
    if (slash == std::string::npos)
        return {{}, item};
    return {item.substr(0, slash), item.substr(slash + 1)};
}

}  // namespace

void TreeRunList::fill(RunWindow& window, RunEngine& engine, const std::string& Ordner)
{
    folders_.clear();
    failed_.clear();
    entered_ = -1;
    for (const TreeFolder& folder : engine.listTree(Ordner)) {
        if (folder.error != 0) {
            failed_.emplace_back(folder.relative, unreadableFolderMessage(folder.path, folder.error));
            continue;
        }
        for (const std::string& name : folder.files) {
            if (!isPhotoName(name))
                continue;
            // Both lists grow together; the indexes match only if the window's list was empty
            // before fill().
            window.jpegListAdd(relativePathOf(folder.relative, name));
            folders_.push_back(folder.relative);
        }
    }
}

bool TreeRunList::enter(int index, RunEngine& engine, const std::string& Ordner)
{
    const auto at = static_cast<std::size_t>(index);
    // Neighbouring files of one folder share the first one's result, so a failed folder is noted
    // once, however many files it holds. The index must lie within folders_.
    if (entered_ >= 0 && folders_[at] == folders_[static_cast<std::size_t>(entered_)]) {
        entered_ = index;
        return enteredOk_;
    }
    entered_ = index;
    const std::string& relative = folders_[at];
    // The chosen folder itself has an empty relative path; joining that would leave a separator at
    // the end.
    const std::string failure =
        engine.useTreeFolder(relative, relative.empty() ? Ordner : sourcePathOf(Ordner, relative));
    enteredOk_ = failure.empty();
    if (!enteredOk_)
        failed_.emplace_back(relative, failure);
    return enteredOk_;
}

std::string TreeRunList::outputNameOf(const std::string& item)
{
    return fotoschlank::outputNameOf(split(item).second);
}

std::string TreeRunList::outputPathOf(const std::string& ZielOrdner, const std::string& item)
{
    const auto [folder, name] = split(item);
    return fotoschlank::outputPathOf(folder.empty() ? ZielOrdner : sourcePathOf(ZielOrdner, folder), name);
}

std::string TreeRunList::failureMessage() const
{
    if (failed_.empty())
        return {};
    std::string message = "Diese Unterordner wurden nicht bearbeitet:";
    // An empty relative path, the chosen folder itself, is shown as ".".
    for (const auto& [folder, why] : failed_)
        message += "\n" + (folder.empty() ? std::string(".") : folder) + ": " + why;
    return message;
}

}  // namespace fotoschlank
