// Writing an output file so that it appears complete or not at all: the bytes
// go to a temporary file in the output folder, which is synced and then
// renamed over the target, and the folder is synced after it. A link standing
// at the target is replaced, never written through.
//
// The temporary file has no name while it is written where the file system
// allows it (O_TMPFILE), so a killed process leaves nothing behind. Elsewhere
// it is a hidden ".fotoschlank-*.tmp" file, locked by its writer for its whole
// life; removeAbandonedTemporaries() of a later run removes those whose
// writer is gone, never one that another run is still writing.
//
// An output is never more open than its source: it is created with the
// source's permission bits, limited by the umask.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/file_descriptor.h"

namespace fotoschlank {

// The folder outputs go to, opened once (a link to it is followed). Files are
// created and renamed relative to the open folder, so it cannot be swapped
// for another folder while a run writes into it.
class OutputFolder {
public:
    // An empty result when `path` cannot be opened as a folder; errno says why.
    static std::optional<OutputFolder> open(const std::string& path);

    const std::string& path() const { return path_; }
    int fd() const { return fd_.get(); }

    // True when `folder` resolves to this very folder (same device and inode),
    // whatever links lead to either.
    bool isSameFolderAs(const std::string& folder) const;

    // Removes the named temporary files that runs killed while writing left
    // behind; a file still locked by its writer stays. Returns how many went.
    int removeAbandonedTemporaries() const;

private:
    OutputFolder(std::string path, FileDescriptor fd) : path_(std::move(path)), fd_(std::move(fd)) {}

    std::string path_;
    FileDescriptor fd_;
};

// Throws EFCreateError `Datei "<folder>/<name>" kann nicht erstellt werden.
// <system text>` when the file cannot be created or put in place, EWriteError
// "Stream-Schreibfehler" when writing or syncing stops short (disk full, file
// size limit). On every failure the temporary file is removed and an existing
// target stays as it was. `permissions` are the source's permission bits.
void writeFileAtomically(const OutputFolder& folder, const std::string& name, const std::uint8_t* data,
                         std::size_t size, unsigned permissions);

// The same for a full target path; its folder is opened for this one file.
void writeFileAtomically(const std::string& target, const std::uint8_t* data, std::size_t size, unsigned permissions);

// A byte copy of `source` at `name` in `folder`, written the same way and with
// the source's permission bits. Besides the errors above, a source that
// cannot be read throws the EFOpenError of SourceFile (no regular file,
// changed while copied). Returns the number of bytes copied.
std::uint64_t copyFileAtomically(const std::string& source, const OutputFolder& folder, const std::string& name);
std::uint64_t copyFileAtomically(const std::string& source, const std::string& target);

// Ends the process with `status` after removing every named temporary file
// it is writing; no output is put in place after this has begun. For the
// end of a program on a termination signal (from a normal thread, not from a
// signal handler).
[[noreturn]] void exitRemovingTemporaries(int status);

}  // namespace fotoschlank
