/*
 * Starts programs with posix_spawnp and waits for them, clears the SIMD overrides from the
 * environment, and takes a file's SHA-256 by running sha256sum with its output sent to a temporary
 * file.
 */
#include <cstring>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/system_support.h"
#include "tests/support/test_support.h"

extern char** environ;

namespace fotoschlank::test {

bool withoutSimdOverrides()
{
    // The names are copied first, because unsetenv changes the environ array that the loop walks.
    std::vector<std::string> names;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "JSIMD_", 6) == 0)
            names.emplace_back(*e, std::strchr(*e, '=') - *e);
    }
    for (const auto& n : names)
        ::unsetenv(n.c_str());
    return true;
}

bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

int run(const std::vector<std::string>& argv, const std::string& stdoutFile)
{
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw std::runtime_error("cannot start " + argv[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, which cannot be mistaken for an exit status, as those
    // lie between 0 and 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string sha256(const std::string& path)
{
    TempFolder dir;
    const std::string out = dir.file("sum");
    if (run({"sha256sum", path}, out) != 0)
        throw std::runtime_error("sha256sum failed on " + path);
    const auto bytes = readBytes(out);
    // The first 64 characters are the digest; the file name printed after it is cut off.
    return std::string(bytes.begin(), bytes.begin() + 64);
}

}  // namespace fotoschlank::test
