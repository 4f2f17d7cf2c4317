// The program's UTF-8 text and paths meet the W functions of Windows here.
// Names with a lone surrogate, which Windows allows, travel as WTF-8 (the
// surrogate encoded like any other code point), so every name survives the
// round trip.
#pragma once

#include <string>
#include <string_view>

namespace fotoschlank::platform::windows {

std::wstring wideFrom(std::string_view utf8);
std::string utf8From(std::wstring_view wide);

// `path` absolute against the working folder, "." and ".." taken out, with
// backslashes and without a trailing one (a root keeps its own): "C:\a\b",
// "\\server\share\a". Reserved names such as "con" stay ordinary names.
std::wstring fullPath(const std::string& path);

// The same in the \\?\ form that every W call takes without the MAX_PATH
// limit: "\\?\C:\a\b", "\\?\UNC\server\share\a".
std::wstring systemPath(const std::string& path);

}  // namespace fotoschlank::platform::windows
