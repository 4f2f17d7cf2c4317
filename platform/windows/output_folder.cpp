#include "platform/output_folder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/temporary_file_names.h"
#include "platform/temporary_names.h"
#include "platform/windows/console_code_page.h"
#include "platform/windows/file_handles.h"
#include "platform/windows/wide_text.h"

namespace fotoschlank::platform {

namespace {

using windows::handleOf;
using windows::owned;
using windows::systemPath;

// A temporary file by its full \\?\ path.
using Names = TemporaryNames<std::wstring>;

int lastError()
{
    return static_cast<int>(::GetLastError());
}

std::wstring systemPathIn(const OpenFolder& folder, const std::string& name)
{
    return systemPath(folder.path()) + L"\\" + windows::wideFrom(name);
}

bool identify(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info)
{
    return ::GetFileInformationByHandle(handle, &info);
}

// Whether a file made in `folder` shows up in `other`: then `other` shows
// the same folder through another path that has numbers of its own (a
// network share of a local folder, a mapped drive). The marker goes when
// its handle closes, also when the process is killed meanwhile.
bool showsUpIn(const OpenFolder& folder, const std::string& other)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string marker = randomTemporaryName();
        const NativeHandle file = owned(::CreateFileW(systemPathIn(folder, marker).c_str(), GENERIC_WRITE,
                                                      FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                                      FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (!file.valid()) {
            if (lastError() == ERROR_FILE_EXISTS || lastError() == ERROR_ALREADY_EXISTS)
                continue;
            return false;  // nothing can be made here, so nothing will be written either
        }
        const std::string seen =
            other + (other.empty() || other.back() == '\\' || other.back() == '/' ? "" : "\\") + marker;
        return ::GetFileAttributesW(systemPath(seen).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    return false;
}

}  // namespace

Result<OpenFolder> OpenFolder::open(const std::string& path)
{
    // Held without delete sharing for as long as it is open: the folder can
    // then be neither renamed nor removed, so the paths written to lead into
    // this very folder for the whole run.
    NativeHandle handle = owned(::CreateFileW(systemPath(path).c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                              FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!handle.valid() || !identify(handleOf(handle), info)) {
        // A missing folder is a missing path, as for a file created in it.
        return SystemError{lastError() == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : lastError()};
    }
    if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return SystemError{ERROR_DIRECTORY};
    return OpenFolder(path, std::move(handle));
}

bool OpenFolder::isSameFolderAs(const std::string& folder) const
{
    // Junctions and links are followed on both sides: the same volume and
    // the same file index are the same folder.
    const NativeHandle other = windows::openForAttributes(folder, true);
    BY_HANDLE_FILE_INFORMATION mine{};
    BY_HANDLE_FILE_INFORMATION theirs{};
    if (other.valid() && identify(handleOf(handle_), mine) && identify(handleOf(other), theirs) &&
        mine.dwVolumeSerialNumber == theirs.dwVolumeSerialNumber && mine.nFileIndexHigh == theirs.nFileIndexHigh &&
        mine.nFileIndexLow == theirs.nFileIndexLow)
        return true;
    return showsUpIn(*this, folder);
}

int OpenFolder::removeAbandonedTemporaries() const
{
    std::vector<std::wstring> candidates;
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = systemPathIn(*this, ".fotoschlank-*");
    const HANDLE search =
        ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    do {
        if (isTemporaryName(windows::utf8From(found.cFileName)))
            candidates.emplace_back(systemPath(path_) + L"\\" + found.cFileName);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);

    int removed = 0;
    for (const std::wstring& candidate : candidates) {
        // Shared with nobody: while its writer holds it, this open fails.
        const NativeHandle file = owned(::CreateFileW(candidate.c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr,
                                                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        BY_HANDLE_FILE_INFORMATION info{};
        if (!file.valid() || !identify(handleOf(file), info) ||
            (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            continue;
        FILE_DISPOSITION_INFO disposition{TRUE};
        if (::SetFileInformationByHandle(handleOf(file), FileDispositionInfo, &disposition, sizeof disposition))
            ++removed;  // gone when the handle closes
    }
    return removed;
}

TemporaryFile::~TemporaryFile()
{
    if (temporaryName_.empty())
        return;
    auto& names = Names::instance();
    const auto lock = names.lock();
    const std::wstring path = systemPathIn(folder_, temporaryName_);
    // Shared for deletion: gone once the handle closes, right after this.
    ::DeleteFileW(path.c_str());
    names.remove(path);
}

Result<void> TemporaryFile::create(const FilePermissions&)
{
    auto& names = Names::instance();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = randomTemporaryName();
        const std::wstring path = systemPathIn(folder_, candidate);
        const auto lock = names.lock();
        // Writing, and deleting on failure; shared only for the rename
        // (MoveFileExW opens it again for deletion), never for reading or
        // writing: that is the lock a clean-up respects.
        handle_ = owned(::CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_HIDDEN, nullptr));
        if (!handle_.valid()) {
            const int error = lastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
                continue;
            return SystemError{error};
        }
        names.add(path);
        temporaryName_ = candidate;
        return {};
    }
    return SystemError{ERROR_FILE_EXISTS};
}

Result<void> TemporaryFile::write(const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, std::size_t{1} << 30));
        DWORD written = 0;
        if (!::WriteFile(handleOf(handle_), data, chunk, &written, nullptr))
            return SystemError{lastError()};
        if (written == 0)
            return SystemError{ERROR_DISK_FULL};  // nothing written and no reason given
        data += written;
        size -= written;
    }
    return {};
}

TemporaryFile::Failure TemporaryFile::commit()
{
    using Step = Failure::Step;
    // On the disk before it carries the target's name, so that a power loss
    // never leaves a named but empty output.
    if (!::FlushFileBuffers(handleOf(handle_)))
        return {Step::Write, lastError()};
    {
        auto& names = Names::instance();
        const auto lock = names.lock();
        const std::wstring temporary = systemPathIn(folder_, temporaryName_);
        // The name keeps its attributes: the output must not stay hidden.
        FILE_BASIC_INFO visible{};
        visible.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        ::SetFileInformationByHandle(handleOf(handle_), FileBasicInfo, &visible, sizeof visible);
        // Write-through: the rename itself is on the disk when this returns.
        if (!::MoveFileExW(temporary.c_str(), systemPathIn(folder_, name_).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            const int failure = lastError();
            ::DeleteFileW(temporary.c_str());
            names.remove(temporary);
            temporaryName_.clear();
            return {Step::Create, failure};
        }
        names.remove(temporary);
        temporaryName_.clear();
    }
    static_cast<void>(handle_.close());
    return {};
}

void exitRemovingTemporaries(int status)
{
    windows::restoreConsoleCodePage();
    Names::instance().exitRemovingAll(status, [](const std::wstring& path) { ::DeleteFileW(path.c_str()); });
}

}  // namespace fotoschlank::platform
