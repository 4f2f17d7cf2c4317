/*
 * Starts a program with its output captured in files, waits for it, and returns exit code, peak
 * memory and both texts as one ToolRun. The streams go to files in a temporary folder, not pipes,
 * so a child that writes a lot to either one never blocks on an unread pipe.
 */
#include "tests/cli/tool_runner.h"

#include <cerrno>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

extern char** environ;

namespace fotoschlank::test {

ToolRun runProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::filesystem::path& workingFolder)
{
    const TempFolder capture;
    const auto outPath = capture.path() / "out";
    const auto errPath = capture.path() / "err";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The folder changes in the child alone and before the program is started, so a relative
    // program path is resolved from there.
    if (!workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + program);

    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    ToolRun run;
    // A child ended by a signal has no exit code and yields -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakMemoryKb = usage.ru_maxrss;
    run.out = readFile(outPath);
    run.err = readFile(errPath);
    return run;
}

void hide(const std::filesystem::path&) {}

}  // namespace fotoschlank::test
