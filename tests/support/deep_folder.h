// A folder so deep below a test's temporary folder that its absolute path is
// longer than the system takes in one call (4096 bytes on Linux). It is
// made, filled, read and removed relative to opened folders, as nothing
// else reaches it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace fotoschlank::test {

class DeepFolder {
public:
    // Folders of 200-byte names below `base` until the path is at least
    // `length` bytes long.
    DeepFolder(const TempFolder& base, std::size_t length);
    ~DeepFolder();
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // `name` may lie in a subfolder ("Komprimiert/klein_a.jpg").
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    std::vector<std::uint8_t> read(const std::string& name) const;
    bool exists(const std::string& name) const;
    std::vector<std::string> namesIn(const std::string& subfolder) const;

private:
    int top_ = -1;       // the base folder
    std::string first_;  // the first folder below it, removed with all it holds
    int deepest_ = -1;
    std::string path_;
};

}  // namespace fotoschlank::test
