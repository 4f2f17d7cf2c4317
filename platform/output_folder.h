// The system's side of writing outputs: a folder held open for a whole run,
// and a temporary file in it that is renamed over its target once complete.
//
// POSIX systems: files are created and renamed relative to the open folder,
// so it cannot be swapped for another while a run writes into it. The
// temporary file has no name while it is written where the file system
// allows it (O_TMPFILE), so a killed process leaves nothing behind; elsewhere
// it is a hidden ".fotoschlank-*.tmp" file, locked by its writer (flock).
//
// Windows: the folder is held open without delete sharing, so it cannot be
// renamed or removed during the run. The temporary is a hidden
// ".fotoschlank-*.tmp" file that its writer holds open without sharing it for
// reading or writing, which is its lock; MoveFileExW with
// MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH puts it in place, no
// longer hidden. A killed writer leaves it for the next run's clean-up.
//
// On both, removeAbandonedTemporaries() of a later run removes the named
// temporaries whose writer is gone, never one that another run still writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file_permissions.h"
#include "platform/file_time.h"
#include "platform/native_handle.h"
#include "platform/result.h"

namespace fotoschlank::platform {

class OpenFolder {
public:
    // The folder at `path` (a link to one is followed), or why it cannot be
    // opened as one.
    static Result<OpenFolder> open(const std::string& path);

    const std::string& path() const { return path_; }
    const NativeHandle& handle() const { return handle_; }

    // True when `folder` resolves to this very folder (same device and
    // inode; on Windows same volume serial number and file index), whatever
    // links or junctions lead to either, or shows it through another file
    // system (a FUSE mount such as bindfs, a network share of a local
    // folder): a uniquely named marker file made here, looked for there and
    // removed again, tells. Both systems do the same.
    bool isSameFolderAs(const std::string& folder) const;

    // Removes the named temporary files that killed runs left behind; a file
    // still held by its writer stays. Returns how many went.
    int removeAbandonedTemporaries() const;

private:
    OpenFolder(std::string path, NativeHandle handle) : path_(std::move(path)), handle_(std::move(handle)) {}

    std::string path_;
    NativeHandle handle_;
};

// One output on its way: created in the output folder, written, then either
// committed over the target `name` or removed when it goes.
class TemporaryFile {
public:
    // Whichever step failed, with the system error.
    struct Failure {
        enum class Step { None, Write, Create } step = Step::None;
        int error = 0;
        explicit operator bool() const { return step != Step::None; }
    };

    TemporaryFile(const OpenFolder& folder, std::string name) : folder_(folder), name_(std::move(name)) {}
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Creates the file with the permissions it takes over from its source
    // (platform/file_permissions.h says how each system does it).
    Result<void> create(const FilePermissions& ofSource);

    // The system error when writing stopped short (disk full, file size limit).
    Result<void> write(const std::uint8_t* data, std::size_t size);

    // Gives the file a modification time (platform/file_time.h).
    Result<void> setModified(const FileTime& time) { return setModificationTime(handle_, time); }

    // Puts the complete file in place of the target, replacing whatever
    // stands there (a link is replaced, never written through): synced
    // first (a failure is a Write), then renamed (a failure is a Create, and
    // the temporary is gone). The rename survives a power loss, as far as
    // the folder can be synced: a folder sync that fails after the rename
    // is no failure, the output being whole and in place.
    Failure commit();

private:
    const OpenFolder& folder_;
    std::string name_;
    std::string temporaryName_;  // empty while the file has no name
    NativeHandle handle_;
};

// Ends the process with `status` after removing every named temporary file
// it is writing; no output is put in place after this has begun. For the
// end of a program on a termination request (from a normal thread, not from
// a signal handler).
[[noreturn]] void exitRemovingTemporaries(int status);

}  // namespace fotoschlank::platform
