// main() for the window tests: a private home with its own Desktop, so the
// folder widgets never list the real user's files, and the offscreen
// platform unless a display was chosen on purpose.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <QApplication>
#include <QTest>

namespace fotoschlank::testing {

inline std::string makeTestHome()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "fotoschlank-home.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    std::filesystem::create_directories(pattern + "/Desktop");
    std::filesystem::create_directories(pattern + "/.config");
    std::filesystem::create_directories(pattern + "/runtime");
    std::filesystem::permissions(pattern + "/runtime", std::filesystem::perms::owner_all);
    ::setenv("HOME", pattern.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (pattern + "/.config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (pattern + "/runtime").c_str(), 1);
    ::unsetenv("XDG_DESKTOP_DIR");
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return pattern;
}

template <typename Test>
int runGuiTest(int argc, char** argv)
{
    const std::string home = makeTestHome();
    int status = 0;
    {
        QApplication application(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        Test test;
        status = QTest::qExec(&test, argc, argv);
    }
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return status;
}

}  // namespace fotoschlank::testing
