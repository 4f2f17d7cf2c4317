// Which names admit a file to a run, as which photo format, and what its
// output is called. A name admits a file; its bytes choose the decoder
// (engine/formats/photo_formats.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fotoschlank {

enum class PhotoFormat { Jpeg, Heic };

// True when the file-name part of `path`, lower-cased, contains ".jpg" anywhere
// (Foto.JPG, scan.jpg.bak, bild.jpgx and a folder Urlaub.jpg count; foto.jpeg does not).
// The JPEG count counts these names.
bool isJpegName(std::string_view path);

// True when the file-name part of `path` ends in ".heic" or ".heif" in any
// case (IMG_0001.HEIC; not x.heic.bak) and the JPEG rule does not take it.
bool isHeicName(std::string_view path);

// The format a name admits a file as, trying the JPEG rule first, then the
// endings of the other photo names (".heic", ".heif"; ".jpeg", ".jpe",
// ".jfif"), in any case; nothing for a name a run does not take.
std::optional<PhotoFormat> photoFormatOfName(std::string_view path);

// Every name a run shrinks.
bool isPhotoName(std::string_view path);

// A photo name the JPEG rule does not take (IMG_0001.HEIC, Strand.jpeg): the
// further photos beside the JPEG count.
bool isFurtherPhotoName(std::string_view path);

// "klein_" + name: the output file's name in the output folder; for a HEIC
// name "klein_" + name + ".jpg", which keeps it apart from the output of a
// JPEG of the same stem.
std::string outputNameOf(std::string_view name);

// ZielOrdner + "/" + outputNameOf(name), for what needs the output as a path
// (the clean-up after a stop, messages).
std::string outputPathOf(std::string_view zielOrdner, std::string_view name);

}  // namespace fotoschlank
