// fotoschlank-batch: the shrink engine over one folder, for scripts and
// benchmarks. See helpText() for the command line and the output format.
#include <cstdio>
#include <exception>
#include <string_view>
#include <thread>
#include <vector>

#include "cli/batch.h"
#include "cli/options.h"
#include "engine/large_block_heap.h"

int main(int argc, char** argv)
{
    using namespace fotoschlank::cli;
    fotoschlank::useLargeBlockHeap();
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
        std::fprintf(stderr, "fotoschlank-batch: %s\n", e.what());
    } catch (...) {
        std::fputs("fotoschlank-batch: Unbekannter Fehler\n", stderr);
    }
    return ExitFailed;
}
