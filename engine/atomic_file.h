// Writing an output file so that it appears complete or not at all: the bytes
// go to a temporary file in the output folder, which is synced and then
// renamed over the target. A link standing at the target is replaced, never
// written through. How each system does it: platform/output_folder.h.
//
// An output is never more open than its source: it is created with the
// source's permission bits, limited by the umask. A copy keeps the source's
// modification time, as a file copy does; other outputs take it on request.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/file_time.h"
#include "engine/jpeg_header.h"
#include "platform/output_folder.h"
#include "platform/result.h"

namespace fotoschlank {

// Outputs put in place on a thread of their own, so that a run's writer can
// go on with its next file while the disk takes its time: each complete
// temporary file is synced, renamed over its target and the folder synced
// there, taken in the order they were handed over. A file has its name only
// once its data are on the disk, as always; until it is put in place it has
// no name at all, or for a moment its hidden temporary one, so a kill leaves
// no output of it (at most that hidden file, which the next run removes).
class DeferredCommits {
public:
    // Outputs handed over and not yet in place, each holding its open file,
    // per thread unless told otherwise: one being put in place, two waiting.
    static constexpr std::size_t kOpenPerThread = 3;

    // As many threads as writers hand over files (the disk then takes its
    // syncs side by side, as from the writers themselves), as far as the
    // system gives them, and at most `mostOpen` outputs handed over and not
    // yet in place. With no thread or `mostOpen` 0, outputs are put in
    // place at once.
    DeferredCommits(unsigned threads, std::size_t mostOpen);
    explicit DeferredCommits(unsigned threads) : DeferredCommits(threads, threads * kOpenPerThread) {}
    // Puts in place what was handed over, then ends the threads.
    ~DeferredCommits();
    DeferredCommits(const DeferredCommits&) = delete;
    DeferredCommits& operator=(const DeferredCommits&) = delete;

    // Waits until the output `name` that was handed over is in place and
    // synced, and throws what writing it would have thrown (EFCreateError,
    // EWriteError); returns at once when none of that name was.
    void waitFor(const std::string& name);

    // Whether files are put in place on threads of their own.
    bool deferring() const { return !threads_.empty(); }

    // Takes a complete temporary file to be put in place as `name`;
    // `target` is its full path, for the messages. Waits while `mostOpen`
    // files handed over are not in place yet: each holds an open file.
    void handOver(std::unique_ptr<platform::TemporaryFile> file, const std::string& name, std::string target);

private:
    struct Pending;
    void putInPlace();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Pending>> queue_;
    std::map<std::string, std::exception_ptr> done_;  // by name, until waited for
    std::map<std::string, int> handedOver_;           // names not yet done
    const std::size_t mostOpen_;
    std::size_t open_ = 0;  // handed over, their files not yet closed
    // The threads' stop: a flag under mutex_ with notify_all, then a join;
    // no stop token or semaphore, whose waits mingw-w64 builds without a
    // futex and which can miss their wake-up there.
    bool ending_ = false;
    std::vector<std::thread> threads_;  // last: they start once everything they use is there
};

// The folder outputs go to, opened once (a link to it is followed). Files are
// created and renamed relative to the open folder, so it cannot be swapped
// for another folder while a run writes into it.
class OutputFolder {
public:
    // The folder, or the system error when `path` cannot be opened as one.
    static platform::Result<OutputFolder> open(const std::string& path);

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

    // From now on outputs written here are put in place by `commits`, and
    // writing one returns before that: ask `commits` for it by its name.
    // `commits` must go before the folder does.
    void deferCommitsTo(DeferredCommits& commits) { commits_ = &commits; }
    DeferredCommits* deferredCommits() const { return commits_; }

private:
    explicit OutputFolder(platform::OpenFolder folder) : folder_(std::move(folder)) {}

    platform::OpenFolder folder_;
    DeferredCommits* commits_ = nullptr;
};

// Throws EFCreateError `Datei "<folder>/<name>" kann nicht erstellt werden.
// <system text>` when the file cannot be created or put in place (in a
// folder that defers its commits, the last two from waitFor), EWriteError
// "Stream-Schreibfehler" when writing or syncing stops short (disk full, file
// size limit). On every failure the temporary file is removed and an existing
// target stays as it was. `permissions` are the source's;
// with `modified` the file carries that modification time (where the file
// system refuses it, the time of writing).
void writeFileAtomically(const OutputFolder& folder, const std::string& name, const std::uint8_t* data,
                         std::size_t size, const platform::FilePermissions& permissions,
                         std::optional<FileTime> modified = std::nullopt);

// The same for a full target path; its folder is opened for this one file.
void writeFileAtomically(const std::string& target, const std::uint8_t* data, std::size_t size,
                         const platform::FilePermissions& permissions, std::optional<FileTime> modified = std::nullopt);

// A byte copy of `source` at `name` in `folder`, written the same way and with
// the source's permission bits and modification time. Besides the errors above, a source that
// cannot be read throws the EFOpenError of SourceFile (no regular file,
// changed while copied). Returns the number of bytes copied. The bytes written
// pass through `frame` when one is given.
std::uint64_t copyFileAtomically(const std::string& source, const OutputFolder& folder, const std::string& name,
                                 FrameSizeScanner* frame = nullptr);
std::uint64_t copyFileAtomically(const std::string& source, const std::string& target);

}  // namespace fotoschlank
