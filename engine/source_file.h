// A source photo, opened for reading only. Opening never waits (a pipe named
// like a photo must not block a run), and every failure to open or read it
// throws EFOpenError "Datei <path> kann nicht geöffnet werden. <system text>".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fotoschlank {

class SourceFile {
public:
    explicit SourceFile(const std::string& path);
    ~SourceFile();
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    // The length the file had when it was opened.
    std::uint64_t size() const { return size_; }

    // Up to `size` bytes into `data`; 0 at the end of the file.
    std::size_t read(std::uint8_t* data, std::size_t size);

private:
    std::string path_;
    int fd_;
    std::uint64_t size_ = 0;
};

}  // namespace fotoschlank
