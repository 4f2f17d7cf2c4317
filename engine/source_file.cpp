#include "engine/source_file.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <thread>

#include "engine/decode_budget.h"
#include "platform/system_error.h"
#include "runtime/errors.h"
#include "runtime/system_errors.h"

namespace fotoschlank {

// FNV-1a over 64-bit words, the same however the bytes arrive in pieces:
// not against an attacker, only against a rewrite.
void Digest::add(const std::uint8_t* data, std::size_t size)
{
    constexpr std::uint64_t prime = 0x100000001b3ULL;
    while (size > 0 && pendingBytes_ > 0 && pendingBytes_ < 8) {
        pending_[pendingBytes_++] = *data++;
        --size;
    }
    if (pendingBytes_ == 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, pending_, 8);
        value_ = (value_ ^ word) * prime;
        pendingBytes_ = 0;
    }
    for (; size >= 8; data += 8, size -= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, data, 8);
        value_ = (value_ ^ word) * prime;
    }
    for (; size > 0; --size)
        pending_[pendingBytes_++] = *data++;
}

std::uint64_t Digest::value() const
{
    std::uint64_t value = value_;
    for (std::size_t i = 0; i < pendingBytes_; ++i)
        value = (value ^ pending_[i]) * 0x100000001b3ULL;
    return value;
}

using platform::EntryKind;
using platform::FileStatus;

std::uint64_t measureSourceFile(const std::string& path)
{
    std::vector<std::uint8_t> none;
    return measureSourceFile(path, none);
}

std::uint64_t measureSourceFile(const std::string& path, std::vector<std::uint8_t>& head)
{
    // Looked at before opening: opening a device can have effects of its own.
    const auto named = platform::statusOf(path);
    if (!named)
        throwInOutError(named.error());
    if (named->kind != EntryKind::File)
        throwInOutError(platform::refusalOf(named->kind));

    platform::ReadableFile file;
    if (const auto opened = file.open(path); !opened)
        throwInOutError(opened.error());
    const auto st = file.status();
    int failure = st.error();
    if (st && st->kind != EntryKind::File)  // swapped for something else in between
        failure = platform::refusalOf(st->kind);
    std::size_t got = 0;
    if (failure == 0) {
        while (got < head.size()) {
            const auto read = file.read(head.data() + got, head.size() - got);
            if (!read || *read == 0)
                break;
            got += *read;
        }
    }
    head.resize(got);
    if (const auto closing = file.close(); !closing && failure == 0)
        failure = closing.error();
    if (failure != 0)
        throwInOutError(failure);
    return st->size;
}

std::uint64_t largestSourceInMemory()
{
    return static_cast<std::uint64_t>(decodeMemoryBudget());
}

SourceFile::SourceFile(const std::string& path, Purpose purpose) : path_(path), purpose_(purpose)
{
    const auto named = platform::statusOf(path_);
    if (!named)
        throwCannotOpen(path_, named.error());
    if (named->kind != EntryKind::File)
        throwCannotOpen(path_, platform::refusalOf(named->kind));
    if (const auto opened = file_.open(path_); !opened)
        throwCannotOpen(path_, opened.error());
    // Before the status is taken: with writers kept out nobody has the file
    // open for writing, so no rewrite is under way while it is read. One that
    // another program holds open for writing may be half rewritten, and a
    // paused rewrite leaves no trace: it is refused at once.
    using WritersOut = platform::ReadableFile::WritersOut;
    const WritersOut writers = file_.keepWritersOut();
    if (writers == WritersOut::InUse)
        throwCannotOpen(path_, platform::kErrorInUse);
    writersKept_ = writers == WritersOut::Kept;
    openedAt_ = std::chrono::system_clock::now();
    const auto st = file_.status();
    if (!st)
        throwCannotOpen(path_, st.error());
    opened_ = *st;
    if (opened_.kind != EntryKind::File)
        throwCannotOpen(path_, platform::refusalOf(opened_.kind));
    size_ = opened_.size;
    permissions_ = opened_.permissions;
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
    const auto n = file_.read(data, wanted);
    if (!n)
        throwCannotOpen(path_, n.error());
    if (*n == 0 || (writersKept_ && file_.writerCameIn()))
        changed();  // shorter than measured, or a writer is waiting
    consumed_ += std::uint64_t{*n};
    if (!writersKept_)
        digest_.add(data, *n);
    return *n;
}

// At the measured length: nothing may follow, and the file must be the one
// opened, with the status it had then.
void SourceFile::checkUnchangedAtEnd()
{
    std::uint8_t probe = 0;
    const auto n = file_.read(&probe, 1);
    if (!n)
        throwCannotOpen(path_, n.error());
    const auto now = file_.status();
    if (!now)
        throwCannotOpen(path_, now.error());
    const auto named = platform::statusOf(path_);
    const bool replaced = !named || named->device != opened_.device || named->fileId != opened_.fileId;
    if (*n > 0 || !now->sameFileAndContentAs(opened_) || replaced || (writersKept_ && file_.writerCameIn()))
        changed();
    if (!writersKept_) {
        waitOutARecentChange();
        checkSameBytesOnceMore();
    }
}

// A rewrite in place that pauses leaves the same mixture in both readings.
// Its owner wrote last shortly before: when that was less than a pause
// before the file was opened, a pause is waited out after the reading, so
// that a rewrite going on shows in the file's status or in the second reading.
void SourceFile::waitOutARecentChange()
{
    using namespace std::chrono;
    constexpr auto kPause = seconds(2);
    const system_clock::time_point written(duration_cast<system_clock::duration>(
        seconds(opened_.modifiedSeconds) + nanoseconds(opened_.modifiedNanoseconds)));
    if (openedAt_ - written >= kPause)
        return;
    std::this_thread::sleep_for(kPause);
    const auto now = file_.status();
    if (!now)
        throwCannotOpen(path_, now.error());
    if (!now->sameFileAndContentAs(opened_))
        changed();
}

void SourceFile::checkSameBytesOnceMore()
{
    if (!file_.rewind())
        changed();
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(size_, 1 << 20)) + 1);
    Digest again;
    std::uint64_t total = 0;
    for (;;) {
        const auto n = file_.read(buffer.data(), buffer.size());
        if (!n)
            throwCannotOpen(path_, n.error());
        if (*n == 0)
            break;
        total += std::uint64_t{*n};
        again.add(buffer.data(), *n);
    }
    if (total != size_ || again.value() != digest_.value())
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
