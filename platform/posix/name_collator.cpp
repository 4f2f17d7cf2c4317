#include "platform/name_collator.h"

#include <cstdint>

#include <dlfcn.h>
#include <unicode/ucol.h>
#include <unicode/uvernum.h>

namespace fotoschlank::platform {

const bool kCollatorOrdersAsciiNaturally = true;

namespace {

// ICU's functions carry its major version in their names (ucol_open_72); the
// header's renaming gives the names of the version built against.
#define FOTOSCHLANK_TEXT(x) #x
#define FOTOSCHLANK_NAME(x) FOTOSCHLANK_TEXT(x)
constexpr const char* kLibrary = "libicui18n.so." FOTOSCHLANK_NAME(U_ICU_VERSION_MAJOR_NUM);

// The few functions the collator needs, from the library loaded once for the
// life of the process; all empty when it cannot be loaded.
struct Icu {
    decltype(&ucol_open) open = nullptr;
    decltype(&ucol_close) close = nullptr;
    decltype(&ucol_setAttribute) setAttribute = nullptr;
    decltype(&ucol_strcoll) strcoll = nullptr;

    bool loaded() const { return open && close && setAttribute && strcoll; }
};

template <typename Function>
void find(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
}

const Icu& icu()
{
    static const Icu functions = [] {
        Icu result;
        void* library = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return result;
        find(library, FOTOSCHLANK_NAME(ucol_open), result.open);
        find(library, FOTOSCHLANK_NAME(ucol_close), result.close);
        find(library, FOTOSCHLANK_NAME(ucol_setAttribute), result.setAttribute);
        find(library, FOTOSCHLANK_NAME(ucol_strcoll), result.strcoll);
        return result;
    }();
    return functions;
}

#undef FOTOSCHLANK_NAME
#undef FOTOSCHLANK_TEXT

}  // namespace

struct NameCollator::Collator {
    UCollator* icuCollator = nullptr;
};

NameCollator::NameCollator() : collator_(std::make_unique<Collator>())
{
    const Icu& functions = icu();
    if (!functions.loaded())
        return;
    // German whatever the user's locale: the folder's order must not depend
    // on the environment the program was started from.
    UErrorCode status = U_ZERO_ERROR;
    UCollator* opened = functions.open("de_DE", &status);
    if (U_FAILURE(status) || !opened)
        return;
    // Canonical equivalents alike, case ignored (secondary strength keeps
    // accents apart), digits as numbers, punctuation not ignored.
    status = U_ZERO_ERROR;
    functions.setAttribute(opened, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    functions.setAttribute(opened, UCOL_STRENGTH, UCOL_SECONDARY, &status);
    functions.setAttribute(opened, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    functions.setAttribute(opened, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    if (U_FAILURE(status)) {
        functions.close(opened);
        return;
    }
    collator_->icuCollator = opened;
}

NameCollator::~NameCollator()
{
    if (collator_->icuCollator)
        icu().close(collator_->icuCollator);
}

int NameCollator::compare(std::u16string_view a, std::u16string_view b) const
{
    if (a.empty() || b.empty())
        return int(!a.empty()) - int(!b.empty());
    if (!collator_->icuCollator)
        return a.compare(b);
    return icu().strcoll(collator_->icuCollator, a.data(), int32_t(a.size()), b.data(), int32_t(b.size()));
}

}  // namespace fotoschlank::platform
