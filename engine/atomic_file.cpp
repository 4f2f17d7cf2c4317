#include "engine/atomic_file.h"

#include <algorithm>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/source_file.h"
#include "platform/paths.h"
#include "runtime/errors.h"
#include "runtime/jpeg_rule.h"
#include "runtime/system_errors.h"

namespace fotoschlank {

namespace {

std::string joined(const OutputFolder& folder, const std::string& name)
{
    return folder.path() + platform::kPathSeparator + name;
}

[[noreturn]] void cannotCreate(const std::string& target, int error)
{
    throw EFCreateError("Datei \"" + target + "\" kann nicht erstellt werden. " + systemErrorText(error));
}

[[noreturn]] void writeFailed(int error)
{
    throw EWriteError("Stream-Schreibfehler", error);
}

// Syncs the file, renames it over its target and syncs the folder; the
// failures as the engine's exceptions.
void commitFile(platform::TemporaryFile& file, const std::string& target)
{
    const auto failure = file.commit();
    if (failure.step == platform::TemporaryFile::Failure::Step::Create)
        cannotCreate(target, failure.error);
    if (failure)
        writeFailed(failure.error);
}

// The temporary file in the output folder, its failures as the engine's
// exceptions; removed again unless committed.
class OutputFile {
public:
    OutputFile(const OutputFolder& folder, const std::string& name, const platform::FilePermissions& permissions)
        : name_(name),
          target_(joined(folder, name)),
          commits_(folder.deferredCommits()),
          file_(std::make_unique<platform::TemporaryFile>(folder.folder(), name))
    {
        if (const auto created = file_->create(permissions); !created)
            cannotCreate(target_, created.error());
    }

    void write(const std::uint8_t* data, std::size_t size)
    {
        if (const auto written = file_->write(data, size); !written)
            writeFailed(written.error());
    }

    // Where the file system refuses the time, the file keeps the time of writing.
    void setModified(const FileTime& time) { static_cast<void>(file_->setModified(time)); }

    void commit()
    {
        if (commits_ && commits_->deferring())
            commits_->handOver(std::move(file_), name_, target_);
        else
            commitFile(*file_, target_);
    }

private:
    std::string name_;
    std::string target_;
    DeferredCommits* commits_;
    std::unique_ptr<platform::TemporaryFile> file_;
};

OutputFolder openFolderOf(const std::string& target)
{
    auto folder = platform::OpenFolder::open(platform::folderOf(target));
    if (!folder)
        cannotCreate(target, folder.error());
    return OutputFolder::of(std::move(*folder));
}

}  // namespace

struct DeferredCommits::Pending {
    std::unique_ptr<platform::TemporaryFile> file;
    std::string name;
    std::string target;
};

DeferredCommits::DeferredCommits(unsigned threads, std::size_t mostOpen) : mostOpen_(mostOpen)
{
    // A thread more than files that may wait would have nothing to do.
    const std::size_t wanted = std::min<std::size_t>(threads, mostOpen);
    for (std::size_t t = 0; t < wanted; ++t) {
        try {
            threads_.emplace_back([this] { putInPlace(); });
        } catch (const std::system_error&) {
            break;  // the system has no more threads to give: fewer do
        }
    }
}

DeferredCommits::~DeferredCommits()
{
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    for (auto& thread : threads_)
        thread.join();
}

void DeferredCommits::handOver(std::unique_ptr<platform::TemporaryFile> file, const std::string& name,
                               std::string target)
{
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return open_ < mostOpen_; });
        ++open_;
        ++handedOver_[name];
        queue_.push_back(std::make_unique<Pending>(Pending{std::move(file), name, std::move(target)}));
    }
    changed_.notify_all();
}

void DeferredCommits::putInPlace()
{
    for (;;) {
        std::unique_ptr<Pending> pending;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return !queue_.empty() || ending_; });
            if (queue_.empty())
                return;  // asked to end, and everything is in place
            pending = std::move(queue_.front());
            queue_.pop_front();
        }
        std::exception_ptr failure;
        try {
            commitFile(*pending->file, pending->target);
        } catch (...) {
            failure = std::current_exception();
        }
        pending->file.reset();  // closed; one that could not be put in place is removed now
        {
            const std::lock_guard lock(mutex_);
            --open_;
            // Moved: the exception is then released only under the lock or
            // by the thread that waits for it, never by this one meanwhile.
            done_[pending->name] = std::move(failure);
            if (--handedOver_[pending->name] == 0)
                handedOver_.erase(pending->name);
        }
        changed_.notify_all();
    }
}

void DeferredCommits::waitFor(const std::string& name)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !handedOver_.contains(name); });
    const auto done = done_.find(name);
    if (done == done_.end())
        return;
    const std::exception_ptr failure = done->second;
    done_.erase(done);
    lock.unlock();
    if (failure)
        std::rethrow_exception(failure);
}

platform::Result<OutputFolder> OutputFolder::open(const std::string& path)
{
    auto folder = platform::OpenFolder::open(path);
    if (!folder)
        return platform::SystemError{folder.error()};
    return of(std::move(*folder));
}

void writeFileAtomically(const OutputFolder& folder, const std::string& name, const std::uint8_t* data,
                         std::size_t size, const platform::FilePermissions& permissions,
                         std::optional<FileTime> modified)
{
    OutputFile file(folder, name, permissions);
    file.write(data, size);
    if (modified)
        file.setModified(*modified);
    file.commit();
}

void writeFileAtomically(const std::string& target, const std::uint8_t* data, std::size_t size,
                         const platform::FilePermissions& permissions, std::optional<FileTime> modified)
{
    const OutputFolder folder = openFolderOf(target);
    writeFileAtomically(folder, ExtractFileName(target), data, size, permissions, modified);
}

namespace {

std::uint64_t copyInto(SourceFile& input, const OutputFolder& folder, const std::string& name,
                       FrameSizeScanner* frame = nullptr)
{
    OutputFile file(folder, name, input.permissions());
    std::vector<std::uint8_t> buffer(1 << 20);
    std::uint64_t copied = 0;
    while (const std::size_t n = input.read(buffer.data(), buffer.size())) {
        file.write(buffer.data(), n);
        copied += n;
        if (frame)
            frame->feed(std::span(buffer.data(), n));
    }
    file.setModified(input.modified());
    file.commit();
    return copied;
}

}  // namespace

std::uint64_t copyFileAtomically(const std::string& source, const OutputFolder& folder, const std::string& name,
                                 FrameSizeScanner* frame)
{
    SourceFile input(source, SourceFile::Purpose::Copy);
    return copyInto(input, folder, name, frame);
}

std::uint64_t copyFileAtomically(const std::string& source, const std::string& target)
{
    // The source first: a source that cannot be read is reported as such
    // even when the target's folder is missing too.
    SourceFile input(source, SourceFile::Purpose::Copy);
    const OutputFolder folder = openFolderOf(target);
    return copyInto(input, folder, ExtractFileName(target));
}

}  // namespace fotoschlank
