/*
 * Decodes one UTF-8 sequence: the lead byte gives the length and first bits, continuation bytes
 * add six bits each, and the result is then checked for range.
 */
#include "platform/utf8.h"

namespace fotoschlank::platform {

namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

}  // namespace

// `at` must lie inside `bytes`. On a return of 0 `codePoint` is left untouched.
std::size_t decodeUtf8(std::string_view bytes, std::size_t at, char32_t& codePoint, bool allowSurrogates)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        // The least value that needs this length; C0 80 decodes to 0 and is refused below as
        // overlong.
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        smallest = 0x10000;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[at + i]);
        if (!isContinuation(byte))
            return 0;
        // For C3 A9, 0x03 shifted by six is 0xC0, and 0x29 makes it 0xE9.
        value = (value << 6) | (byte & 0x3F);
    }
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    if (value < smallest || value > 0x10FFFF || (surrogate && !allowSurrogates))
        return 0;
    codePoint = value;
    return length;
}

}  // namespace fotoschlank::platform
