// Writing an output file so that it appears complete or not at all: the bytes
// go to a temporary file in the output folder, which is synced and then
// renamed over the target. A link standing at the target is replaced, never
// written through. How each system does it: platform/output_folder.h.
//
// An output is never more open than its source: it is created with the
// source's permission bits, limited by the umask. A copy keeps the source's
// modification time, as a file copy does; other outputs take it on request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/file_time.h"
#include "platform/output_folder.h"

namespace fotoschlank {

// The folder outputs go to, opened once (a link to it is followed). Files are
// created and renamed relative to the open folder, so it cannot be swapped
// for another folder while a run writes into it.
class OutputFolder {
public:
    // An empty result when `path` cannot be opened as a folder; *error (when
    // given) is then the system error.
    static std::optional<OutputFolder> open(const std::string& path, int* error = nullptr);

    const std::string& path() const { return folder_.path(); }
    const platform::OpenFolder& folder() const { return folder_; }

    // True when `folder` resolves to this very folder, whatever links lead
    // to either, or is a view of it through another file system. Makes and
    // removes a marker file here: call it before the first output.
    bool isSameFolderAs(const std::string& folder) const { return folder_.isSameFolderAs(folder); }

    // Removes the named temporary files that runs killed while writing left
    // behind; a file still held by its writer stays. Returns how many went.
    int removeAbandonedTemporaries() const { return folder_.removeAbandonedTemporaries(); }

    // The folder as the system has opened it.
    static OutputFolder of(platform::OpenFolder folder) { return OutputFolder(std::move(folder)); }

private:
    explicit OutputFolder(platform::OpenFolder folder) : folder_(std::move(folder)) {}

    platform::OpenFolder folder_;
};

// Throws EFCreateError `Datei "<folder>/<name>" kann nicht erstellt werden.
// <system text>` when the file cannot be created or put in place, EWriteError
// "Stream-Schreibfehler" when writing or syncing stops short (disk full, file
// size limit). On every failure the temporary file is removed and an existing
// target stays as it was. `permissions` are the source's permission bits;
// with `modified` the file carries that modification time (where the file
// system refuses it, the time of writing).
void writeFileAtomically(const OutputFolder& folder, const std::string& name, const std::uint8_t* data,
                         std::size_t size, unsigned permissions, std::optional<FileTime> modified = std::nullopt);

// The same for a full target path; its folder is opened for this one file.
void writeFileAtomically(const std::string& target, const std::uint8_t* data, std::size_t size, unsigned permissions,
                         std::optional<FileTime> modified = std::nullopt);

// A byte copy of `source` at `name` in `folder`, written the same way and with
// the source's permission bits and modification time. Besides the errors above, a source that
// cannot be read throws the EFOpenError of SourceFile (no regular file,
// changed while copied). Returns the number of bytes copied.
std::uint64_t copyFileAtomically(const std::string& source, const OutputFolder& folder, const std::string& name);
std::uint64_t copyFileAtomically(const std::string& source, const std::string& target);

}  // namespace fotoschlank
