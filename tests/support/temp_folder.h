// A fresh folder below the temporary folder ($TMPDIR or /tmp) for one test,
// removed with everything in it when the test is done.
#pragma once

#include <filesystem>
#include <string>

namespace fotoschlank::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace fotoschlank::test
