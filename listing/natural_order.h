// The folder view's order of names, natural and case-insensitive ("Bild2"
// before "Bild10", "a" beside "A"), without the collator for the names most
// folders hold: printable ASCII. For those it gives exactly the collator's
// order (German, numeric, case-insensitive): punctuation and symbols in the
// collator's own order, then numbers by their value (leading zeros do not
// count), then letters from a to z. Loading the collator's data costs more
// than sorting a folder.
#pragma once

#include <string_view>

namespace fotoschlank {

// Whether compareNaturally() orders this name as the collator would.
bool orderableWithoutCollator(std::u16string_view name);

// Below 0, 0 or above 0 as the collator compares the two names; for names
// that orderableWithoutCollator() accepts.
int compareNaturally(std::u16string_view a, std::u16string_view b);

}  // namespace fotoschlank
