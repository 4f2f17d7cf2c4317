// Writing an output file so that it appears complete or not at all: the bytes
// go to a temporary file in the same folder, which is then renamed over the
// target. A link standing at the target is replaced, never written through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fotoschlank {

// Throws EFCreateError `Datei "<ziel>" kann nicht erstellt werden. <system text>`
// when the file cannot be created or put in place, EWriteError
// "Stream-Schreibfehler" when writing stops short (disk full). On every
// failure the temporary file is removed and an existing target stays as it was.
void writeFileAtomically(const std::string& ziel, const std::uint8_t* data, std::size_t size);

// A byte copy of `quelle` at `ziel`, written the same way. Besides the errors
// above, a source that cannot be read throws EFOpenError
// "Datei <quelle> kann nicht geöffnet werden. <system text>". Returns the
// number of bytes copied.
std::uint64_t copyFileAtomically(const std::string& quelle, const std::string& ziel);

}  // namespace fotoschlank
