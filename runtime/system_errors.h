// How system error numbers become the program's German messages.
#pragma once

#include <exception>
#include <string>

namespace fotoschlank {

// The run-time library's code for a system error (errno; GetLastError() on
// Windows): 2 (ENOENT), 3 (ENAMETOOLONG, EINVAL), 4 (EMFILE, ENFILE), 5
// (EACCES, EPERM, EISDIR, EROFS); any other error stands for itself.
int inOutCodeOf(int errnum);

// "Datei nicht gefunden", "Dateizugriff verweigert", ... or "E/A-Fehler <code>".
std::string inOutMessage(int code);

// The EInOutError for a failed open, measure or close of a source. An errno
// without a run-time code keeps "E/A-Fehler <errno>" and gains the German
// reason ("E/A-Fehler 40: Zu viele Ebenen symbolischer Verknüpfungen").
[[noreturn]] void throwInOutError(int errnum);

// EFOpenError "Datei <path> kann nicht geöffnet werden. <system text>", the
// path expanded against the working folder, for a source that cannot be read.
[[noreturn]] void throwCannotOpen(const std::string& path, int errnum);

// EFOpenError "Die Datei <path> hat sich während des <activity> geändert",
// for a source that changed while it was read ("Kopierens", "Lesens").
[[noreturn]] void throwSourceChanged(const std::string& path, const std::string& activity);

// A short German text for a system error, "Systemfehler <code>" for one
// without a text of its own (the system's own texts are English); no
// trailing full stop (the error box adds one).
std::string systemErrorText(int errnum);

// What a user is shown for an exception that reached the top of a program:
// our own exceptions' German texts as they stand, system errors by their
// code, exhausted memory as "Systemressourcen erschöpft.", and no English
// text of the standard library.
std::string userMessageOf(const std::exception& e);

// "Der Ordner "<path>" kann nicht gelesen werden. <system text>"
std::string unreadableFolderMessage(const std::string& path, int error);

}  // namespace fotoschlank
