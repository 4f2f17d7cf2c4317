// Test helpers of the Windows build: a file held open by "another program",
// wide names, and listing a folder the way Explorer sees it.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

namespace fotoschlank::test {

// A file open with the given access and sharing for as long as it lives,
// as an editor or viewer holds one.
class HeldFile {
public:
    HeldFile(const std::string& path, DWORD access, DWORD sharing);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

// The names in a folder (hidden ones too), sorted; UTF-8.
std::vector<std::string> namesIn(const std::string& folder);

// The attributes of an entry, INVALID_FILE_ATTRIBUTES when it is missing.
DWORD attributesOf(const std::string& path);

}  // namespace fotoschlank::test
