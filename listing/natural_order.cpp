#include "listing/natural_order.h"

#include <cstddef>
#include <string_view>

namespace fotoschlank {

namespace {

// Punctuation and symbols of ASCII in the collator's order; numbers come
// after them, letters after the numbers.
constexpr std::u16string_view kPunctuation = u" _-,;:!?.'\"()[]{}@*/\\&#%`^+<=>|~$";
constexpr int kNumberRank = int(kPunctuation.size());
constexpr int kLetterRank = kNumberRank + 1;

// The collator splits longer digit runs into pieces; these stay far below.
constexpr std::size_t kLongestNumber = 100;

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The rank of a character that is no digit.
int rankOf(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return kLetterRank + (c - u'a');
    if (c >= u'A' && c <= u'Z')
        return kLetterRank + (c - u'A');
    return int(kPunctuation.find(c));
}

// The digit run at `from`, without its leading zeros; `from` moves past it.
std::u16string_view numberAt(std::u16string_view name, std::size_t& from)
{
    while (from < name.size() && name[from] == u'0' && from + 1 < name.size() && isDigit(name[from + 1]))
        ++from;
    const std::size_t start = from;
    while (from < name.size() && isDigit(name[from]))
        ++from;
    return name.substr(start, from - start);
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

}  // namespace

bool orderableWithoutCollator(std::u16string_view name)
{
    std::size_t digits = 0;
    for (const char16_t c : name) {
        if (c < 0x20 || c > 0x7E)
            return false;
        digits = isDigit(c) ? digits + 1 : 0;
        if (digits > kLongestNumber)
            return false;
    }
    return true;
}

int compareNaturally(std::u16string_view a, std::u16string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const char16_t x = a[i];
        const char16_t y = b[j];
        if (isDigit(x) && isDigit(y)) {
            const std::u16string_view m = numberAt(a, i);
            const std::u16string_view n = numberAt(b, j);
            if (m.size() != n.size())
                return m.size() < n.size() ? -1 : 1;
            if (const int c = m.compare(n); c != 0)
                return sign(c);
            continue;
        }
        const int rx = isDigit(x) ? kNumberRank : rankOf(x);
        const int ry = isDigit(y) ? kNumberRank : rankOf(y);
        if (rx != ry)
            return rx < ry ? -1 : 1;
        ++i;
        ++j;
    }
    return (i < a.size()) - (j < b.size());
}

}  // namespace fotoschlank
