// How system error numbers become the program's German messages.
#pragma once

#include <string>

namespace fotoschlank {

// The run-time library's code for an errno: 2 (ENOENT), 3 (ENAMETOOLONG,
// EINVAL), 4 (EMFILE, ENFILE), 5 (EACCES, EPERM, EISDIR, EROFS); any other
// errno stands for itself.
int inOutCodeOf(int errnum);

// "Datei nicht gefunden", "Dateizugriff verweigert", ... or "E/A-Fehler <code>".
std::string inOutMessage(int code);

// The EInOutError for a failed open, measure or close of a source.
[[noreturn]] void throwInOutError(int errnum);

// EFOpenError "Datei <path> kann nicht geöffnet werden. <system text>", the
// path expanded against the working folder, for a source that cannot be read.
[[noreturn]] void throwCannotOpen(const std::string& path, int errnum);

// A short German text for the common errno values, strerror otherwise; no
// trailing full stop (the error box adds one).
std::string systemErrorText(int errnum);

}  // namespace fotoschlank
