// How paths are spelled on this system: the separator the program joins
// with ('/' on POSIX systems, '\' on Windows, where '/' separates too), what
// counts as absolute, and paths made absolute against the working folder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace fotoschlank::platform {

// The separator the program puts between a folder and a name.
extern const char kPathSeparator;

// Every character that ends a folder's part of a path (on Windows also ':'
// of a drive such as "C:bild.jpg"); what follows the last is the name.
extern const std::string_view kNameDelimiters;

bool isPathSeparator(char c) noexcept;

// `path` with "/" for each of the system's own separators, as Qt spells
// paths on every system, and back: the same path on POSIX systems.
std::string slashSeparated(std::string path);
std::string systemSeparated(std::string path);

// An absolute file-system path ("/..." on POSIX; "C:\...", "C:/..." or
// "\\server\share\..." on Windows).
bool isAbsolutePath(std::string_view path) noexcept;

// Paths of at most this length, once a trailing separator is dropped, are a
// root or less ("/", "C:") and always count as existing folders.
extern const std::size_t kLongestRoot;

// The folder part of `path`, "." when it has none; a root keeps its
// separator ("/", "C:\").
std::string folderOf(const std::string& path);

// `path` against the working folder; unchanged when it is absolute already or
// the working folder is unknown. Used in messages, so nothing is resolved.
std::string expandedPath(const std::string& path);

// `path` made absolute against the working folder, without trailing
// separators (a root keeps its own); the system error when the working
// folder is gone.
Result<std::string> absolutePath(const std::string& path);

// absolutePath() with "." and ".." taken away by name, as a shell's "cd"
// does: a ".." removes the name before it, whatever links lead there.
Result<std::string> normalAbsolutePath(const std::string& path);

}  // namespace fotoschlank::platform
