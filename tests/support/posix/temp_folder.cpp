/*
 * Makes a uniquely named folder with mkdtemp and removes it with its contents; paths pass through
 * unconverted, as they are plain bytes here.
 */
#include "tests/support/temp_folder.h"

#include <stdexcept>
#include <system_error>

#include <stdlib.h>

namespace fotoschlank::test {

std::filesystem::path fsPath(const std::string& path)
{
    return path;
}

std::string pathText(const std::filesystem::path& path)
{
    return path.string();
}

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "fotoschlank-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace fotoschlank::test
