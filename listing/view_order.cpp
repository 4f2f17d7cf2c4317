#include "listing/view_order.h"

#include "listing/name_text.h"

namespace fotoschlank {

int listInViewOrder(const std::string& path, std::vector<platform::FolderEntry>& entries)
{
    std::vector<platform::FolderEntry> listed;
    if (const int error = platform::listFolder(path, listed); error != 0)
        return error;
    struct Named {
        platform::FolderEntry* entry = nullptr;
        std::u16string readable;
    };
    std::vector<Named> named;
    named.reserve(listed.size());
    for (platform::FolderEntry& entry : listed)
        named.push_back(Named{&entry, readableUtf16(escapedUtf16(entry.name))});
    sortInViewOrder(
        named, [](const Named& n) { return n.entry->isFolder; },
        [](const Named& n) { return std::u16string_view(n.readable); });
    entries.clear();
    entries.reserve(named.size());
    for (const Named& n : named)
        entries.push_back(std::move(*n.entry));
    return 0;
}

}  // namespace fotoschlank
