#include "platform/console.h"

#include <cstdlib>

#include <fcntl.h>
#include <io.h>

#include "platform/windows/console_code_page.h"
#include "platform/windows/console_handle.h"
#include "platform/windows/shell_api.h"
#include "platform/windows/wide_text.h"

namespace fotoschlank::platform {

namespace {

TerminationHandler terminationHandler = nullptr;
UINT formerCodePage = 0;

BOOL WINAPI onControl(DWORD event)
{
    // Runs on a thread that the system starts for the event.
    switch (event) {
    case CTRL_C_EVENT:
        terminationHandler(130, "Strg+C");
        break;
    case CTRL_BREAK_EVENT:
        terminationHandler(130, "Strg+Untbr");
        break;
    case CTRL_CLOSE_EVENT:
        terminationHandler(129, "Schließen des Konsolenfensters");
        break;
    case CTRL_LOGOFF_EVENT:
        terminationHandler(143, "Abmelden");
        break;
    case CTRL_SHUTDOWN_EVENT:
        terminationHandler(143, "Herunterfahren");
        break;
    default:
        return FALSE;
    }
    return TRUE;
}

}  // namespace

namespace windows {

HANDLE consoleOf(std::FILE* stream)
{
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) ? handle : nullptr;
}

void useUtf8ConsoleCodePage()
{
    if (!windows::consoleOf(stdout) && !windows::consoleOf(stderr))
        return;
    formerCodePage = ::GetConsoleOutputCP();
    if (formerCodePage == CP_UTF8 || !::SetConsoleOutputCP(CP_UTF8))
        formerCodePage = 0;
}

void restoreConsoleCodePage() noexcept
{
    if (formerCodePage != 0)
        ::SetConsoleOutputCP(formerCodePage);
    formerCodePage = 0;
}

}  // namespace windows

std::vector<std::string> commandLineArguments(int, char**)
{
    // The narrow argv went through the ANSI code page; the wide command line
    // holds every name as it was typed.
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; wide && i < count; ++i)
        arguments.push_back(windows::utf8From(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

void prepareStandardStreams()
{
    // The report's bytes as they are: UTF-8, lines ending in "\n" alone.
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    // Bytes that reach a console as they are read as UTF-8 where the console
    // takes that code page; the tool's own text goes as wide text anyway
    // (console_text.h), and no escape sequence ever goes to a console.
    windows::useUtf8ConsoleCodePage();
    std::atexit([] { windows::restoreConsoleCodePage(); });
}

void reachStartingConsole()
{
    // A window program started from a console gets no standard handles; one
    // whose output is redirected has them and keeps them.
    const bool outMissing = ::GetStdHandle(STD_OUTPUT_HANDLE) == nullptr;
    const bool errMissing = ::GetStdHandle(STD_ERROR_HANDLE) == nullptr;
    if ((!outMissing && !errMissing) || !::AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (outMissing)
        (void)std::freopen("CONOUT$", "w", stdout);
    if (errMissing)
        (void)std::freopen("CONOUT$", "w", stderr);
}

bool isTerminal(std::FILE* stream)
{
    return windows::consoleOf(stream) != nullptr;
}

void handleTerminationRequests(TerminationHandler handler)
{
    terminationHandler = handler;
    ::SetConsoleCtrlHandler(&onControl, TRUE);
}

}  // namespace fotoschlank::platform
