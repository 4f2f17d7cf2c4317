#include "runtime/str_to_int.h"

#include <cstdint>

#include "runtime/errors.h"

namespace fotoschlank {

namespace {

[[noreturn]] void invalid(const std::string& text)
{
    throw EConvertError("'" + text + "' ist kein gültiger Integerwert");
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

// Hexadecimal texts are read as the run-time library reads them: up to 32 bits
// of pattern, taken as a signed 32-bit value ("$FFFFFFFF" is -1), a sign in
// front negates it. Decimal texts must lie within the signed 32-bit range.
std::int32_t StrToInt(const std::string& text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;

    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }

    bool hex = false;
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }

    if (i >= n)
        invalid(text);

    if (hex) {
        std::uint32_t value = 0;
        for (; i < n; ++i) {
            const int d = hexDigit(text[i]);
            if (d < 0 || value > 0x0FFFFFFFu)
                invalid(text);
            value = value * 16 + static_cast<std::uint32_t>(d);
        }
        if (negative)
            value = 0u - value;
        return static_cast<std::int32_t>(value);
    }

    // Collect the magnitude in 64 bits; the negative range reaches one further.
    const std::int64_t limit = negative ? std::int64_t{2147483648} : std::int64_t{2147483647};
    std::int64_t value = 0;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            invalid(text);
        value = value * 10 + (c - '0');
        if (value > limit)
            invalid(text);
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace fotoschlank
