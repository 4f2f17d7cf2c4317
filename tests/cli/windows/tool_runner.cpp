/*
 * Starts a program with its standard streams redirected, waits for its end and returns the exit
 * code and both outputs. The streams go to files in a temporary folder, so a program that writes
 * much to both cannot block on a full pipe. The files are read only after the process has ended.
 */
#include "tests/cli/tool_runner.h"

#include <stdexcept>

#include <windows.h>

#include "tests/support/windows/command_line.h"

namespace fotoschlank::test {

namespace {

// A child receives a handle only if the handle itself is inheritable and CreateProcessW is called
// with inheritance TRUE; both are needed.
HANDLE inheritable(const std::filesystem::path& file, DWORD access, DWORD disposition)
{
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return ::CreateFileW(file.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

ToolRun runProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::filesystem::path& workingFolder)
{
    const TempFolder capture;
    const auto outPath = capture.path() / "out";
    const auto errPath = capture.path() / "err";
    const HANDLE out = inheritable(outPath, GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = inheritable(errPath, GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE in = inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    std::wstring commandLine = commandLineOf(program, args);
    const BOOL started = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup, &process);
    // Closed before the check, so a failed start leaks no handles either. The child has its own
    // copies.
    for (const HANDLE handle : {out, err, in})
        ::CloseHandle(handle);
    if (!started)
        throw std::runtime_error("cannot start " + program);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);

    // peakMemoryKb keeps its 0 here. An exception status such as 0xC0000005 becomes a negative
    // exitCode.
    ToolRun run;
    run.exitCode = static_cast<int>(status);
    run.out = readFile(outPath);
    run.err = readFile(errPath);
    return run;
}

// The attribute is added to those already set, because SetFileAttributesW replaces the whole set.
void hide(const std::filesystem::path& entry)
{
    ::SetFileAttributesW(entry.c_str(), ::GetFileAttributesW(entry.c_str()) | FILE_ATTRIBUTE_HIDDEN);
}

}  // namespace fotoschlank::test
