// Reading UTF-8 one sequence at a time, as the program's text and (on
// Windows, as WTF-8) its paths are spelled.
#pragma once

#include <cstddef>
#include <string_view>

namespace fotoschlank::platform {

// Length of the valid UTF-8 sequence at `at` and its code point; 0 when the
// bytes there are no valid sequence (overlong forms and values above
// U+10FFFF included, and surrogates, unless `allowSurrogates`: WTF-8 spells
// a lone one of a Windows name like any other code point).
std::size_t decodeUtf8(std::string_view bytes, std::size_t at, char32_t& codePoint, bool allowSurrogates = false);

}  // namespace fotoschlank::platform
