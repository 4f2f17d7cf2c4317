#include "engine/atomic_file.h"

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

[[noreturn]] void writeFailed()
{
    throw EWriteError("Stream-Schreibfehler");
}

// The temporary file in the output folder, its failures as the engine's
// exceptions; removed again unless committed.
class OutputFile {
public:
    OutputFile(const OutputFolder& folder, const std::string& name, unsigned permissions)
        : target_(joined(folder, name)), file_(folder.folder(), name)
    {
        if (const int error = file_.create(permissions))
            cannotCreate(target_, error);
    }

    void write(const std::uint8_t* data, std::size_t size)
    {
        if (!file_.write(data, size))
            writeFailed();
    }

    // Where the file system refuses the time, the file keeps the time of writing.
    void setModified(const FileTime& time) { static_cast<void>(file_.setModified(time)); }

    void commit()
    {
        const auto failure = file_.commit();
        if (failure.step == platform::TemporaryFile::Failure::Step::Create)
            cannotCreate(target_, failure.error);
        if (failure)
            writeFailed();
    }

private:
    std::string target_;
    platform::TemporaryFile file_;
};

OutputFolder openFolderOf(const std::string& target)
{
    int error = 0;
    auto folder = platform::OpenFolder::open(platform::folderOf(target), error);
    if (!folder)
        cannotCreate(target, error);
    return OutputFolder::of(std::move(*folder));
}

}  // namespace

std::optional<OutputFolder> OutputFolder::open(const std::string& path, int* error)
{
    int failure = 0;
    auto folder = platform::OpenFolder::open(path, failure);
    if (error)
        *error = failure;
    if (!folder)
        return std::nullopt;
    return of(std::move(*folder));
}

void writeFileAtomically(const OutputFolder& folder, const std::string& name, const std::uint8_t* data,
                         std::size_t size, unsigned permissions, std::optional<FileTime> modified)
{
    OutputFile file(folder, name, permissions);
    file.write(data, size);
    if (modified)
        file.setModified(*modified);
    file.commit();
}

void writeFileAtomically(const std::string& target, const std::uint8_t* data, std::size_t size, unsigned permissions,
                         std::optional<FileTime> modified)
{
    const OutputFolder folder = openFolderOf(target);
    writeFileAtomically(folder, ExtractFileName(target), data, size, permissions, modified);
}

namespace {

std::uint64_t copyInto(SourceFile& input, const OutputFolder& folder, const std::string& name)
{
    OutputFile file(folder, name, input.permissions());
    std::vector<std::uint8_t> buffer(1 << 20);
    std::uint64_t copied = 0;
    while (const std::size_t n = input.read(buffer.data(), buffer.size())) {
        file.write(buffer.data(), n);
        copied += n;
    }
    file.setModified(input.modified());
    file.commit();
    return copied;
}

}  // namespace

std::uint64_t copyFileAtomically(const std::string& source, const OutputFolder& folder, const std::string& name)
{
    SourceFile input(source, SourceFile::Purpose::Copy);
    return copyInto(input, folder, name);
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
