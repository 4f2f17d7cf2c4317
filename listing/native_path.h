// File names are bytes on Linux, and not every name is UTF-8: old cameras and
// zip archives leave Latin-1 names such as "M\xfcnchen.jpg". The folder widgets
// and the listing keep paths as QString, so the conversion between the two
// must lose nothing: valid UTF-8 decodes as usual, and every byte that is not
// part of valid UTF-8 becomes the lone surrogate U+DC80 + byte (the
// "surrogateescape" scheme of Python and others), which converts back to the
// very same byte. Such a QString must reach the file system only through
// nativePath(), never through Qt's own file classes, which would write the
// surrogates as "?".
//
// On Windows names are UTF-16: the program's bytes of them are UTF-8, or
// WTF-8 for the rare name with a lone surrogate, which the escapes above
// carry through unchanged. Paths on the Qt side separate with "/", the
// program's own with "\".
#pragma once

#include <string>
#include <string_view>

#include <QString>

namespace fotoschlank {

// The path of these bytes, losslessly.
QString pathFromNative(std::string_view bytes);

// The bytes of a path made by pathFromNative (or typed as ordinary text).
std::string nativePath(const QString& path);

// What a person can read: every byte that was not UTF-8 shown as U+FFFD.
QString readableName(const QString& path);

// The string's UTF-16 text, for the parts without Qt.
inline std::u16string_view utf16Of(const QString& text)
{
    return {QStringView(text).utf16(), std::size_t(text.size())};
}

}  // namespace fotoschlank
