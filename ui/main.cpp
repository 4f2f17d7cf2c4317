// The window program: the command line first (help, version and usage errors
// end here, before any window or display is needed), then the application
// object, the start-up of the two windows, and the event loop until the main
// window is closed.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QDir>

#include "platform/console.h"
#include "platform/large_block_heap.h"
#include "ui/command_line.h"
#include "ui/start_up.h"

namespace {

constexpr int ExitUsage = 2;

void print(std::FILE* stream, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace

int main(int argc, char* argv[])
{
    // UTF-8 on Windows whatever the code page, the bytes as given elsewhere.
    const std::vector<std::string> arguments = fotoschlank::platform::commandLineArguments(argc, argv);
    const std::vector<std::string_view> args(arguments.begin(), arguments.end());
    const fotoschlank::WindowCommandLine line = fotoschlank::parseWindowArguments(args);
    if (line.kind != fotoschlank::WindowCommandLine::Kind::Run) {
        fotoschlank::platform::reachStartingConsole();
        fotoschlank::platform::prepareStandardStreams();
    }
    switch (line.kind) {
    case fotoschlank::WindowCommandLine::Kind::Help:
        print(stdout, fotoschlank::windowHelpText());
        return 0;
    case fotoschlank::WindowCommandLine::Kind::Version:
        print(stdout, fotoschlank::windowVersionText());
        return 0;
    case fotoschlank::WindowCommandLine::Kind::UsageError:
        std::fprintf(stderr, "Fotoschlank: %s\n", line.error.c_str());
        print(stderr, fotoschlank::windowUsageLine());
        return ExitUsage;
    case fotoschlank::WindowCommandLine::Kind::Run:
        break;
    }

    fotoschlank::platform::useLargeBlockHeap();
    // Qt sees only the program name: its own options ("-style", "-reverse")
    // are no options of this program, and a folder after "--" stays a folder.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);
    // The program's name as started, with "/" separators on every system.
    const QString program = QDir::fromNativeSeparators(QString::fromLocal8Bit(argc > 0 ? argv[0] : ""));
    fotoschlank::setUpApplication(program);

    const auto windows = fotoschlank::startUp(line.folder);
    QApplication::exec();
    return 0;
}
