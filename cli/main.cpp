// fotoschlank-batch: the shrink engine over one folder, for scripts and
// benchmarks. See helpText() for the command line and the output format.
#include <csignal>
#include <cstdio>
#include <exception>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include <pthread.h>
#include <unistd.h>

#include "cli/batch.h"
#include "cli/options.h"
#include "engine/atomic_file.h"
#include "engine/large_block_heap.h"
#include "runtime/system_errors.h"

namespace {

// SIGINT, SIGTERM and SIGHUP end a run: no further file is started, the
// temporary files being written are removed, and the tool exits with 128 +
// the signal. They are taken by a thread of their own (blocked everywhere
// else), so the clean-up is ordinary code rather than a signal handler.
void handleTerminationSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&set, signal);
    if (::pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0)
        return;
    try {
        std::thread([set] {
            int signal = 0;
            while (::sigwait(&set, &signal) != 0) {
            }
            if (::isatty(STDERR_FILENO) == 1)
                std::fputs("\r\033[K", stderr);  // over the progress line
            std::fprintf(stderr, "fotoschlank-batch: Abbruch durch Signal %d; unfertige Dateien entfernt\n", signal);
            std::fflush(stderr);
            fotoschlank::exitRemovingTemporaries(128 + signal);
        }).detach();
    } catch (const std::system_error&) {
        // No thread for it: the signals keep their default action, and the
        // unnamed temporary files vanish with the process all the same.
        ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace fotoschlank::cli;
    fotoschlank::useLargeBlockHeap();
    // A file size limit fails that file's write ("Stream-Schreibfehler") and
    // the run goes on; a closed stdout is seen as a failed write of the report.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    handleTerminationSignals();
    try {
        const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        const ParsedArguments parsed = parseArguments(args, std::thread::hardware_concurrency());
        switch (parsed.kind) {
        case ParsedArguments::Kind::Help:
            std::fwrite(helpText().data(), 1, helpText().size(), stdout);
            return ExitOk;
        case ParsedArguments::Kind::UsageError:
            std::fprintf(stderr, "fotoschlank-batch: %s\n%.*s\n", parsed.error.c_str(),
                         static_cast<int>(usageLine().size()), usageLine().data());
            return ExitUsage;
        case ParsedArguments::Kind::Run:
            break;
        }
        return runBatch(parsed.options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fotoschlank-batch: %s\n", fotoschlank::userMessageOf(e).c_str());
    } catch (...) {
        std::fputs("fotoschlank-batch: Unbekannter Fehler\n", stderr);
    }
    return ExitFailed;
}
