#include "listing/natural_order.h"

#include <array>
#include <string_view>

namespace fotoschlank {

namespace {

// Punctuation and symbols of ASCII in the collator's order; numbers come
// after them, letters after the numbers.
constexpr std::u16string_view kPunctuation = u" _-,;:!?.'\"()[]{}@*/\\&#%`^+<=>|~$";
constexpr int kNumberRank = int(kPunctuation.size());
constexpr int kLetterRank = kNumberRank + 1;

// The collator splits longer digit runs into pieces; these stay far below.
constexpr qsizetype kLongestNumber = 100;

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
QStringView numberAt(QStringView name, qsizetype& from)
{
    while (from < name.size() && name[from] == u'0' && from + 1 < name.size() && isDigit(name[from + 1].unicode()))
        ++from;
    const qsizetype start = from;
    while (from < name.size() && isDigit(name[from].unicode()))
        ++from;
    return name.sliced(start, from - start);
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

}  // namespace

bool orderableWithoutCollator(QStringView name)
{
    qsizetype digits = 0;
    for (const QChar ch : name) {
        const char16_t c = ch.unicode();
        if (c < 0x20 || c > 0x7E)
            return false;
        digits = isDigit(c) ? digits + 1 : 0;
        if (digits > kLongestNumber)
            return false;
    }
    return true;
}

int compareNaturally(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[j].unicode();
        if (isDigit(x) && isDigit(y)) {
            const QStringView m = numberAt(a, i);
            const QStringView n = numberAt(b, j);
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
