#include "platform/name_collator.h"

#include <windows.h>

namespace fotoschlank::platform {

const bool kCollatorOrdersAsciiNaturally = false;

namespace {

// Case ignored, digits as numbers (Windows 7 and later).
constexpr DWORD kFlags = NORM_IGNORECASE | SORT_DIGITSASNUMBERS;

}  // namespace

// Windows keeps no state for it.
struct NameCollator::Collator {};

NameCollator::NameCollator() : collator_(std::make_unique<Collator>()) {}

NameCollator::~NameCollator() = default;

int NameCollator::compare(std::u16string_view a, std::u16string_view b) const
{
    if (a.empty() || b.empty())
        return int(!a.empty()) - int(!b.empty());
    const int result =
        ::CompareStringEx(L"de-DE", kFlags, reinterpret_cast<const wchar_t*>(a.data()), int(a.size()),
                          reinterpret_cast<const wchar_t*>(b.data()), int(b.size()), nullptr, nullptr, 0);
    // 1, 2 or 3 for less, equal, greater; 0 when the call fails.
    if (result == 0)
        return a.compare(b);
    return result - CSTR_EQUAL;
}

}  // namespace fotoschlank::platform
