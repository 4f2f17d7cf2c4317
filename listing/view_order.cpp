/*
 * Sorts small records instead of the entries themselves: each pairs a pointer into the listing
 * with the name's readable UTF-16 text, made once rather than at every comparison.
 */
#include "listing/view_order.h"

#include "listing/name_text.h"

namespace fotoschlank {

platform::Result<std::vector<platform::FolderEntry>> listInViewOrder(const std::string& path)
{
    auto result = platform::listFolder(path);
    if (!result)
        return result;
    std::vector<platform::FolderEntry>& listed = *result;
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
    // The pointers hold because `listed` neither grows nor shrinks until every entry has been
    // moved out here.
    std::vector<platform::FolderEntry> entries;
    entries.reserve(named.size());
    for (const Named& n : named)
        entries.push_back(std::move(*n.entry));
    return entries;
}

}  // namespace fotoschlank
