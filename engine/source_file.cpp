#include "engine/source_file.h"

#include <algorithm>
#include <new>

#include "engine/decode_budget.h"
#include "runtime/errors.h"
#include "runtime/system_errors.h"

namespace fotoschlank {

using platform::EntryKind;
using platform::FileStatus;

std::uint64_t measureSourceFile(const std::string& path)
{
    // Looked at before opening: opening a device can have effects of its own.
    FileStatus st;
    if (const int error = platform::statusOf(path, st))
        throwInOutError(error);
    if (st.kind != EntryKind::File)
        throwInOutError(platform::refusalOf(st.kind));

    platform::ReadableFile file;
    if (const int error = file.open(path))
        throwInOutError(error);
    int failure = file.status(st);
    if (failure == 0 && st.kind != EntryKind::File)  // swapped for something else in between
        failure = platform::refusalOf(st.kind);
    if (const int closing = file.close(); closing != 0 && failure == 0)
        failure = closing;
    if (failure != 0)
        throwInOutError(failure);
    return st.size;
}

std::uint64_t largestSourceInMemory()
{
    return static_cast<std::uint64_t>(decodeMemoryBudget());
}

SourceFile::SourceFile(const std::string& path, Purpose purpose) : path_(path), purpose_(purpose)
{
    FileStatus st;
    if (const int error = platform::statusOf(path_, st))
        throwCannotOpen(path_, error);
    if (st.kind != EntryKind::File)
        throwCannotOpen(path_, platform::refusalOf(st.kind));
    if (const int error = file_.open(path_))
        throwCannotOpen(path_, error);
    if (const int error = file_.status(st))
        throwCannotOpen(path_, error);
    if (st.kind != EntryKind::File)
        throwCannotOpen(path_, platform::refusalOf(st.kind));
    size_ = st.size;
    permissions_ = st.permissions;
    modifiedSeconds_ = st.modifiedSeconds;
    modifiedNanoseconds_ = st.modifiedNanoseconds;
}

void SourceFile::changed() const
{
    throwSourceChanged(path_, purpose_ == Purpose::Copy ? "Kopierens" : "Lesens");
}

std::size_t SourceFile::read(std::uint8_t* data, std::size_t size)
{
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size, size_ - consumed_));
    if (wanted == 0) {
        if (size > 0)
            checkUnchangedAtEnd();
        return 0;
    }
    int error = 0;
    const std::ptrdiff_t n = file_.read(data, wanted, error);
    if (n < 0)
        throwCannotOpen(path_, error);
    if (n == 0)
        changed();  // shorter than measured
    consumed_ += static_cast<std::uint64_t>(n);
    return static_cast<std::size_t>(n);
}

// At the measured length: nothing may follow, and nobody may have written
// to the file since it was opened (a rewrite of the same length).
void SourceFile::checkUnchangedAtEnd()
{
    std::uint8_t probe = 0;
    int error = 0;
    const std::ptrdiff_t n = file_.read(&probe, 1, error);
    if (n < 0)
        throwCannotOpen(path_, error);
    FileStatus st;
    if (const int failure = file_.status(st))
        throwCannotOpen(path_, failure);
    if (n > 0 || st.size != size_ || st.modifiedSeconds != modifiedSeconds_ ||
        st.modifiedNanoseconds != modifiedNanoseconds_)
        changed();
}

std::vector<std::uint8_t> SourceFile::readAll()
{
    if (size_ > largestSourceInMemory())
        throw outOfResources();
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size_));
    } catch (const std::bad_alloc&) {
        throw streamOutOfMemory();
    }
    std::size_t used = 0;
    while (used < bytes.size())
        used += read(bytes.data() + used, bytes.size() - used);
    std::uint8_t end = 0;
    read(&end, 1);  // the check at the measured length
    return bytes;
}

}  // namespace fotoschlank
