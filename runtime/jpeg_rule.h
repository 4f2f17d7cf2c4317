// Which names count as JPEG files, and how source and output paths are formed.
// Both the batch run and the JPEG count use these rules, so they live here once.
#pragma once

#include <string>
#include <string_view>

namespace fotoschlank {

// The part of a path after its last "/" (on Windows also "\" or ":"); the
// whole text when it has none.
std::string ExtractFileName(std::string_view path);

// Lower-cases the letters A to Z only; umlauts and every other byte stay.
std::string LowerCase(std::string_view text);

// True when the file-name part of `path`, lower-cased, contains ".jpg" anywhere
// (Foto.JPG, scan.jpg.bak, bild.jpgx and a folder Urlaub.jpg count; foto.jpeg does not).
bool isJpegName(std::string_view path);

// Ordner + "/Komprimiert"; the separator (on Windows "\") is added however
// Ordner ends.
std::string targetFolderOf(std::string_view ordner);

// Ordner + "/" + name
std::string sourcePathOf(std::string_view ordner, std::string_view name);

// "klein_" + name: the output file's name in the output folder; for a HEIC
// name (runtime/photo_names.h) "klein_" + name + ".jpg".
std::string outputNameOf(std::string_view name);

// ZielOrdner + "/" + "klein_" + name, for what needs the output as a path
// (the clean-up after a stop, messages).
std::string outputPathOf(std::string_view zielOrdner, std::string_view name);

}  // namespace fotoschlank
