// How many files the process may hold open at once, for a run that keeps
// its own files below that rather than failing files when the system
// refuses one more.
#pragma once

#include <cstdint>
#include <string>

namespace fotoschlank::platform {

// How many more files this process can open now, counted up to `enough`
// (never more is returned). POSIX systems: the descriptor numbers below the
// limit of open files (RLIMIT_NOFILE, `ulimit -n`) that are not in use,
// whoever opened them (the standard streams, those inherited from the
// parent). Windows sets a process no such limit: `enough`.
std::int64_t openFilesLeft(std::int64_t enough) noexcept;

// The files that opening the file at `path` holds open on the way, besides
// the file itself. POSIX systems take at most 4095 bytes in one call and
// reach a longer path through its folders, two of them open at a time; 0 for
// a shorter path and on Windows (its \\?\ paths need no folders open).
int filesOpenOnTheWayTo(const std::string& path) noexcept;

}  // namespace fotoschlank::platform
