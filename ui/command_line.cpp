/*
 * Turns the arguments into one WindowCommandLine and holds the fixed German texts for help,
 * version and usage. Reading goes from left to right and ends at the first help, version or error,
 * so the arguments after that one are not checked. If none of these turns up, the kind stays Run
 * with at most one folder.
 */
#include "ui/command_line.h"

#include <utility>

namespace fotoschlank {

namespace {

WindowCommandLine usageError(std::string message)
{
    // Starts from a fresh result, so a folder read before the error is not handed on.
    WindowCommandLine line;
    line.kind = WindowCommandLine::Kind::UsageError;
    line.error = std::move(message);
    return line;
}

}  // namespace

WindowCommandLine parseWindowArguments(std::span<const std::string_view> args)
{
    WindowCommandLine line;
    bool optionsEnded = false;
    for (const std::string_view arg : args) {
        // A lone "-" counts as an unknown option, while an empty argument goes on as a folder with
        // an empty name.
        if (!optionsEnded && arg.starts_with('-')) {
            if (arg == "--") {
                // Only the first "--" is used up here; a second one is taken as a folder of that
                // name.
                optionsEnded = true;
                continue;
            }
            if (arg == "--help" || arg == "-h") {
                line.kind = WindowCommandLine::Kind::Help;
                return line;
            }
            if (arg == "--version") {
                line.kind = WindowCommandLine::Kind::Version;
                return line;
            }
            return usageError("unbekannte Option \"" + std::string(arg) + "\"");
        }
        // Tests whether a folder was given, not its text, so an empty first folder still makes a
        // second one an error.
        if (line.folder)
            return usageError("mehr als ein Ordner angegeben: \"" + std::string(arg) + "\"");
        line.folder = std::string(arg);
    }
    return line;
}

std::string_view windowHelpText()
{
    return R"(Aufruf: Fotoschlank [ORDNER]

Öffnet das Fenster von Fotoschlank; ist ORDNER angegeben, ist er darin gewählt.
Jede JPEG-Datei des gewählten Ordners, die größer als die Zielgröße ist, wird
auf die Pixelgrenze verkleinert und neu kodiert, kleinere werden kopiert; die
Ergebnisse kommen nach ORDNER/Komprimiert. Die Quelldateien werden nur gelesen.

  -h, --help  diese Hilfe
  --version   die Version
  --          jedes weitere Argument ist ein Ordner, auch wenn es mit "-" beginnt

Für Skripte und ohne Bildschirm: fotoschlank-batch --help.
)";
}

std::string_view windowVersionText()
{
    return "Fotoschlank " FOTOSCHLANK_VERSION "\n";
}

std::string_view windowUsageLine()
{
    return "Aufruf: Fotoschlank [--help] [--version] [--] [ORDNER]\n";
}

}  // namespace fotoschlank
