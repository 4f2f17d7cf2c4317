// File-system names as UTF-16 text without Qt, for the command-line tool and
// under the folder view's QString paths alike (listing/native_path.h tells
// why a name's bytes may not be UTF-8).
#pragma once

#include <string>
#include <string_view>

namespace fotoschlank {

// The name's text, losslessly: valid UTF-8 decoded, every other byte as the
// lone surrogate U+DC80 + byte.
std::u16string escapedUtf16(std::string_view bytes);

// What a person can read of such text: every escape as U+FFFD.
std::u16string readableUtf16(std::u16string_view escaped);

}  // namespace fotoschlank
