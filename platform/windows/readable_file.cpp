#include "platform/readable_file.h"

#include <algorithm>

#include "platform/windows/file_handles.h"
#include "platform/windows/wide_text.h"

namespace fotoschlank::platform {

namespace {

Result<FileStatus> statusOfHandle(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info))
        return SystemError{static_cast<int>(::GetLastError())};
    FileStatus status;
    status.kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::Folder : EntryKind::File;
    status.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    // Windows knows no permission bits; a read-only file reads as r--.
    status.permissions = {(info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444u : 0666u};
    windows::unixTime(info.ftLastWriteTime, status.modifiedSeconds, status.modifiedNanoseconds);
    // The change time, which also moves when only the attributes change;
    // the last write time where the file system keeps none.
    FILE_BASIC_INFO basic{};
    if (::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) && basic.ChangeTime.QuadPart != 0) {
        FILETIME changed{};
        changed.dwLowDateTime = basic.ChangeTime.LowPart;
        changed.dwHighDateTime = static_cast<DWORD>(basic.ChangeTime.HighPart);
        windows::unixTime(changed, status.changedSeconds, status.changedNanoseconds);
    } else {
        status.changedSeconds = status.modifiedSeconds;
        status.changedNanoseconds = status.modifiedNanoseconds;
    }
    status.device = info.dwVolumeSerialNumber;
    status.fileId = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    return status;
}

}  // namespace

Result<FileStatus> statusOf(const std::string& path)
{
    const NativeHandle handle = windows::openForAttributes(path, true);
    if (!handle.valid())
        return SystemError{static_cast<int>(::GetLastError())};
    return statusOfHandle(windows::handleOf(handle));
}

int refusalOf(EntryKind) noexcept
{
    return ERROR_ACCESS_DENIED;
}

Result<void> ReadableFile::open(const std::string& path)
{
    // Others may read along, nobody may write meanwhile: a file that another
    // program has open for writing is a sharing violation at once.
    handle_ = windows::owned(::CreateFileW(windows::systemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    return resultOf(handle_.valid() ? 0 : static_cast<int>(::GetLastError()));
}

Result<FileStatus> ReadableFile::status() const
{
    return statusOfHandle(windows::handleOf(handle_));
}

bool ReadableFile::rewind() noexcept
{
    LARGE_INTEGER start{};
    return ::SetFilePointerEx(windows::handleOf(handle_), start, nullptr, FILE_BEGIN);
}

ReadableFile::WritersOut ReadableFile::keepWritersOut() noexcept
{
    // The file was opened without sharing it for writing: from then on no
    // program can open it to write until it is closed. One that held it
    // open for writing already made the open fail with a sharing violation.
    return WritersOut::Kept;
}

bool ReadableFile::writerCameIn() const noexcept
{
    return false;
}

Result<std::size_t> ReadableFile::read(std::uint8_t* data, std::size_t size)
{
    DWORD read = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, std::size_t{1} << 30));
    if (!::ReadFile(windows::handleOf(handle_), data, wanted, &read, nullptr))
        return SystemError{static_cast<int>(::GetLastError())};
    return std::size_t{read};
}

}  // namespace fotoschlank::platform
