#include "listing/folder_tree.h"

#include <set>
#include <utility>

#include "listing/view_order.h"
#include "platform/file_system.h"
#include "platform/folder_identity.h"
#include "platform/paths.h"

namespace fotoschlank {

namespace {

bool namedLikeTheOutputFolder(const std::string& name)
{
    constexpr std::string_view output = "komprimiert";
    if (name.size() != output.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
        if (c != output[i])
            return false;
    }
    return true;
}

// A folder on the walk: its own listing, and which of its subfolders the
// walk has entered so far.
struct OpenLevel {
    TreeFolder folder;
    std::vector<std::string> subfolders;  // names, in the view's order
    std::size_t next = 0;
};

OpenLevel listLevel(std::string relative, std::string path, std::set<platform::FolderIdentity>& entered)
{
    OpenLevel level;
    level.folder.relative = std::move(relative);
    level.folder.path = std::move(path);
    auto listed = listInViewOrder(level.folder.path);
    level.folder.error = listed.error();
    std::vector<platform::FolderEntry> entries = listed ? std::move(*listed) : std::vector<platform::FolderEntry>();
    for (platform::FolderEntry& entry : entries) {
        if (!entry.isFolder) {
            level.folder.files.push_back(std::move(entry.name));
            level.folder.fileSizes.push_back(entry.size);
            continue;
        }
        if (namedLikeTheOutputFolder(entry.name))
            continue;
        const std::string child = level.folder.path + platform::kPathSeparator + entry.name;
        // A link or junction is no folder of its own here, whatever it leads to.
        if (platform::entryKind(child, false) != platform::EntryKind::Folder)
            continue;
        const auto identity = platform::folderIdentity(child);
        if (!identity || !entered.insert(*identity).second)
            continue;
        level.subfolders.push_back(std::move(entry.name));
    }
    return level;
}

}  // namespace

std::string relativePathOf(const std::string& relative, const std::string& name)
{
    return relative.empty() ? name : relative + platform::kPathSeparator + name;
}

std::vector<TreeFolder> listFolderTree(const std::string& top)
{
    std::set<platform::FolderIdentity> entered;
    if (const auto identity = platform::folderIdentity(top))
        entered.insert(*identity);
    std::vector<TreeFolder> tree;
    // A stack of its own rather than recursion: the depth of a tree is the
    // user's, the depth of the call stack is not.
    std::vector<OpenLevel> open;
    open.push_back(listLevel({}, top, entered));
    while (!open.empty()) {
        OpenLevel& level = open.back();
        if (level.next < level.subfolders.size()) {
            const std::string& name = level.subfolders[level.next++];
            std::string relative = relativePathOf(level.folder.relative, name);
            std::string path = level.folder.path + platform::kPathSeparator + name;
            open.push_back(listLevel(std::move(relative), std::move(path), entered));
            continue;
        }
        tree.push_back(std::move(level.folder));
        open.pop_back();
    }
    return tree;
}

}  // namespace fotoschlank
