// A fresh folder below the temporary folder ($TMPDIR or /tmp; on Windows
// %TEMP%) for one test, removed with everything in it when the test is done.
#pragma once

#include <filesystem>
#include <string>

namespace fotoschlank::test {

// A path of the program's own (UTF-8 on Windows, bytes elsewhere) as the
// standard library takes it, and back: on Windows a narrow std::string would
// go through the ANSI code page.
std::filesystem::path fsPath(const std::string& path);
std::string pathText(const std::filesystem::path& path);

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return pathText(path_ / fsPath(name)); }

private:
    std::filesystem::path path_;
};

}  // namespace fotoschlank::test
