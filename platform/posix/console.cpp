#include "platform/console.h"

#include <csignal>
#include <system_error>
#include <thread>

#include <pthread.h>
#include <unistd.h>

namespace fotoschlank::platform {

std::vector<std::string> commandLineArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void prepareStandardStreams()
{
    // A file size limit fails that file's write ("Stream-Schreibfehler") and
    // the run goes on; a closed stdout is seen as a failed write of the report.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

void reachStartingConsole() {}

bool isTerminal(std::FILE* stream)
{
    return ::isatty(::fileno(stream)) == 1;
}

void handleTerminationRequests(TerminationHandler handler)
{
    // Blocked everywhere else and taken by sigwait on a thread of their own,
    // so that the handler is ordinary code rather than a signal handler.
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&set, signal);
    if (::pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0)
        return;
    try {
        std::thread([set, handler] {
            int signal = 0;
            while (::sigwait(&set, &signal) != 0) {
            }
            handler(128 + signal, "Signal " + std::to_string(signal));
        }).detach();
    } catch (const std::system_error&) {
        // No thread for it: the signals keep their default action, and the
        // unnamed temporary files vanish with the process all the same.
        ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    }
}

}  // namespace fotoschlank::platform
