/*
 * Decodes name bytes to UTF-16, carrying undecodable bytes as lone low surrogates, which
 * readableUtf16 finds by their range and replaces one for one, so its result no longer leads back
 * to the bytes.
 */
#include "listing/name_text.h"

#include "platform/utf8.h"

namespace fotoschlank {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // byte 0x80..0xFF -> U+DC80..U+DCFF
constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;
constexpr char16_t kReplacement = 0xFFFD;

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// Above U+FFFF a surrogate pair is needed: U+1F480 leaves 0xF480, giving 0xD83D and 0xDC80.
void appendCodePoint(std::u16string& text, char32_t codePoint)
{
    if (codePoint < 0x10000) {
        text += char16_t(codePoint);
        return;
    }
    codePoint -= 0x10000;
    text += char16_t(0xD800 + (codePoint >> 10));
    text += char16_t(0xDC00 + (codePoint & 0x3FF));
}

}  // namespace

std::u16string escapedUtf16(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        char32_t codePoint = 0;
        const std::size_t length = platform::decodeUtf8(bytes, at, codePoint);
        if (length == 0) {
            // Without the cast a signed char 0xFC would be -4 and give 0xDBFC, not 0xDCFC. Only
            // one byte is skipped, so decoding resumes at the next.
            text += char16_t(kEscapeBase + static_cast<unsigned char>(bytes[at]));
            ++at;
            continue;
        }
        appendCodePoint(text, codePoint);
        at += length;
    }
    return text;
}

std::u16string readableUtf16(std::u16string_view escaped)
{
    std::u16string readable(escaped);
    for (std::size_t i = 0; i < readable.size(); ++i) {
        // The pair 0xD83D 0xDC80 therefore stays whole, while a lone 0xDC80 is replaced.
        const char16_t unit = readable[i];
        // After a high surrogate a unit of that range is part of a real character.
        if (unit >= kFirstEscape && unit <= kLastEscape && !(i > 0 && isHighSurrogate(readable[i - 1])))
            readable[i] = kReplacement;
    }
    return readable;
}

}  // namespace fotoschlank
