// The folder view's order of entries, without Qt: folders before files, each
// group by name in natural, case-insensitive order ("Bild2" before "Bild10"),
// equal names in the order given. The system's collator is loaded only for
// names that need it (listing/natural_order.h).
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "listing/natural_order.h"
#include "platform/folder_entries.h"
#include "platform/name_collator.h"

namespace fotoschlank {

// Sorts `items`; `isFolder(item)` tells a folder, `nameOf(item)` gives the
// name the view shows as UTF-16 text.
template <typename Items, typename IsFolder, typename NameOf>
void sortInViewOrder(Items& items, const IsFolder& isFolder, const NameOf& nameOf)
{
    const auto sortBy = [&](const auto& compare) {
        std::stable_sort(items.begin(), items.end(), [&](const auto& a, const auto& b) {
            if (isFolder(a) != isFolder(b))
                return isFolder(a);
            return compare(nameOf(a), nameOf(b)) < 0;
        });
    };
    if (platform::kCollatorOrdersAsciiNaturally && std::all_of(items.begin(), items.end(), [&](const auto& item) {
            return orderableWithoutCollator(nameOf(item));
        })) {
        sortBy(compareNaturally);
        return;
    }
    const platform::NameCollator collator;
    sortBy([&collator](std::u16string_view a, std::u16string_view b) { return collator.compare(a, b); });
}

// Lists the folder at the absolute `path` in the view's order, or gives the
// system error of a folder that cannot be listed.
platform::Result<std::vector<platform::FolderEntry>> listInViewOrder(const std::string& path);

}  // namespace fotoschlank
