// fotoschlank-batch: the shrink engine over one folder, for scripts and
// benchmarks. See helpText() for the command line and the output format.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch.h"
#include "cli/options.h"
#include "platform/console.h"
#include "platform/console_text.h"
#include "platform/cores.h"
#include "platform/large_block_heap.h"
#include "platform/output_folder.h"
#include "runtime/system_errors.h"

namespace {

// A termination request (SIGINT, SIGTERM, SIGHUP; Ctrl+C on Windows) ends a
// run: no further file is started, the temporary files being written are
// removed, and the tool exits with 128 + the signal.
void endRun(int status, const std::string& cause)
{
    fotoschlank::platform::eraseLine(stderr);  // over the progress line
    fotoschlank::platform::writeText(stderr,
                                     "fotoschlank-batch: Abbruch durch " + cause + "; unfertige Dateien entfernt\n");
    std::fflush(stderr);
    fotoschlank::platform::exitRemovingTemporaries(status);
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace fotoschlank::cli;
    namespace platform = fotoschlank::platform;
    platform::useLargeBlockHeap();
    platform::prepareStandardStreams();
    platform::handleTerminationRequests(&endRun);
    try {
        const std::vector<std::string> arguments = platform::commandLineArguments(argc, argv);
        const std::vector<std::string_view> args(arguments.begin(), arguments.end());
        const ParsedArguments parsed = parseArguments(args, platform::usableCores());
        switch (parsed.kind) {
        case ParsedArguments::Kind::Help:
            platform::writeText(stdout, helpText());
            return ExitOk;
        case ParsedArguments::Kind::Version:
            platform::writeText(stdout, versionText());
            return ExitOk;
        case ParsedArguments::Kind::UsageError:
            platform::writeText(stderr, "fotoschlank-batch: " + parsed.error + '\n' + std::string(usageLine()) + '\n');
            return ExitUsage;
        case ParsedArguments::Kind::Run:
            break;
        }
        return runBatch(parsed.options);
    } catch (const std::exception& e) {
        platform::writeText(stderr, "fotoschlank-batch: " + fotoschlank::userMessageOf(e) + '\n');
    } catch (...) {
        platform::writeText(stderr, "fotoschlank-batch: Unbekannter Fehler\n");
    }
    return ExitFailed;
}
