// System error codes as the program speaks of them: errno on POSIX systems,
// GetLastError() on Windows. Portable code passes them around as plain ints
// and asks here for their German texts and for the codes of the original
// run-time library ("Datei nicht gefunden" is code 2 on every system).
#pragma once

#include <string>

namespace fotoschlank::platform {

// The error of the last failed system call of this thread.
int lastSystemError() noexcept;

// The run-time library's code of a system error: 2 (not found), 3 (invalid
// or too long a name), 4 (too many open files), 5 (access denied); 0 for an
// error without one.
int runTimeCodeOf(int error) noexcept;

// A short German text for a system error, "Systemfehler <code>" for one
// without a text of its own (the system's own texts are English); no
// trailing full stop (the error box adds one).
std::string systemErrorText(int error);

// The same for an errno value of the C library, which std::generic_category()
// carries (on POSIX systems the same numbers as above).
std::string errnoText(int errnum);

// The errors that portable code names itself.
extern const int kErrorNotFound;       // no such file or folder
extern const int kErrorAccessDenied;   // no right to it, or no regular file where one is needed
extern const int kErrorIsFolder;       // a folder where a file is needed
extern const int kErrorAlreadyExists;  // a name that is taken
extern const int kErrorInUse;          // a file that another program holds open for writing
extern const int kErrorWithoutReason;  // a call that failed and gave no code of its own

}  // namespace fotoschlank::platform
