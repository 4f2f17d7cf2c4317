// The system's collator of file names, set as the folder view sorts: German,
// numbers by their value ("Bild2" before "Bild10"), case ignored. On Linux it
// is ICU's, loaded on first use rather than linked: loading ICU costs every
// start of the command-line tool several milliseconds, and most folders never
// need it (listing/natural_order.h). On Windows it is the system's own.
#pragma once

#include <memory>
#include <string_view>

namespace fotoschlank::platform {

// Whether the collator orders names of printable ASCII as the view's own
// comparison does (listing/natural_order.h), so that sorting them need not
// load it. Windows' collator weighs leading zeros and punctuation its own
// way: there every folder is sorted by it.
extern const bool kCollatorOrdersAsciiNaturally;

class NameCollator {
public:
    NameCollator();
    ~NameCollator();
    NameCollator(const NameCollator&) = delete;
    NameCollator& operator=(const NameCollator&) = delete;

    // Below 0, 0 or above 0. An empty name goes first. Without a collator
    // (ICU missing) names compare by their UTF-16 code units.
    int compare(std::u16string_view a, std::u16string_view b) const;

private:
    struct Collator;
    std::unique_ptr<Collator> collator_;
};

}  // namespace fotoschlank::platform
