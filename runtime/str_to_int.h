// Reading a number from an edit field's text, as the window's number fields do.
#pragma once

#include <cstdint>
#include <string>

namespace fotoschlank {

// Leading blanks are skipped, an optional sign follows, "$", "x", "X", "0x" or
// "0X" makes the rest hexadecimal, otherwise decimal digits within the signed
// 32-bit range. Anything else (empty text, trailing blank, other characters,
// overflow) throws EConvertError "'<text>' ist kein gültiger Integerwert".
std::int32_t StrToInt(const std::string& text);

}  // namespace fotoschlank
