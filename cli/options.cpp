/*
 * Reads the command line from left to right into one result and holds the tool's fixed texts. The
 * first error, or the first request for help or the version, ends the reading at once, so what
 * follows it is not looked at. Words and numbers go through small converters that give an empty
 * optional for bad text, from which the parser builds its message.
 */
#include "cli/options.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace fotoschlank::cli {
namespace {

// Plain decimal digits only: no sign, blank or hex prefix, so that the tool
// never silently reads "$C8" or " 200" the way the window's fields would.
std::optional<std::uint32_t> decimal(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::uint32_t value = 0;
    const auto* end = text.data() + text.size();
    // from_chars stops at the first character that is no digit, so "12a" leaves ptr before end; a
    // number too large for 32 bits is reported in ec.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The bound is that of a signed number because the parser casts to int: 2147483648 would fit
    // value but is refused. 0 passes here and gets its own message from the parser.
    if (ec != std::errc{} || ptr != end || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return value;
}

std::optional<MetadataMode> metadataMode(std::string_view word)
{
    if (word == "keine")
        return MetadataMode::None;
    if (word == "datum")
        return MetadataMode::DateAndCamera;
    if (word == "ohne-gps")
        return MetadataMode::WithoutLocation;
    return std::nullopt;
}

ParsedArguments usageError(std::string message)
{
    ParsedArguments parsed;
    parsed.kind = ParsedArguments::Kind::UsageError;
    parsed.error = std::move(message);
    return parsed;
}

}  // namespace

ParsedArguments parseArguments(std::span<const std::string_view> args, unsigned defaultJobs)
{
    ParsedArguments parsed;
    parsed.kind = ParsedArguments::Kind::Run;
    // With a default of 0 the run still gets one job; an explicit --jobs is held to at least 1
    // further down.
    parsed.options.jobs = defaultJobs < 1 ? 1 : defaultJobs;
    bool haveFolder = false;
    bool optionsEnded = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // A lone "-" counts as a folder name, and so does an empty argument, which is then refused
        // below. After "--" a name such as "-x" is a folder too.
        const bool isOption = !optionsEnded && arg.size() > 1 && arg.front() == '-';
        if (!isOption) {
            if (haveFolder)
                return usageError("mehr als ein Ordner angegeben: \"" + std::string(arg) + "\"");
            if (arg.empty())
                return usageError("leerer Ordnername");
            parsed.options.folder = std::string(arg);
            haveFolder = true;
            continue;
        }
        // Only the first "--" is swallowed; a second one is taken as the folder.
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Returns without asking for a folder. An error further left still wins: "--kb 0 --help"
        // is a usage error, "--help --kb 0" shows the help.
        if (arg == "-h" || arg == "--help") {
            parsed.kind = ParsedArguments::Kind::Help;
            return parsed;
        }
        if (arg == "--version") {
            parsed.kind = ParsedArguments::Kind::Version;
            return parsed;
        }
        if (arg == "--unterordner") {
            parsed.options.subfolders = true;
            continue;
        }

        // Without "=" find gives npos and substr keeps the whole argument. Only the first "="
        // splits, so "--kb=1=2" has the value "1=2", which is refused as no number.
        const auto equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        if (name != "--pixel" && name != "--kb" && name != "--jobs" && name != "--metadaten")
            return usageError("unbekannte Option \"" + std::string(arg) + "\"");

        std::string_view valueText;
        if (equals != std::string_view::npos) {
            valueText = arg.substr(equals + 1);
        } else {
            if (i + 1 == args.size())
                return usageError("zu " + std::string(name) +
                                  (name == "--metadaten" ? " fehlt der Modus" : " fehlt die Zahl"));
            // The next argument is the value whatever it looks like, and i moves past it: in "--kb
            // --jobs 4" the text "--jobs" is refused as the value of --kb.
            valueText = args[++i];
        }
        if (name == "--metadaten") {
            const auto mode = metadataMode(valueText);
            if (!mode)
                return usageError("--metadaten erwartet keine, datum oder ohne-gps, nicht \"" + std::string(valueText) +
                                  "\"");
            parsed.options.metadata = *mode;
            continue;
        }
        // A pixel limit or size target of 0 makes nothing anyone wants: no
        // picture has 0 pixels, and nothing fits in 0 bytes.
        const auto value = decimal(valueText);
        if (!value)
            return usageError(std::string(name) + " erwartet eine ganze Zahl ab 1, nicht \"" + std::string(valueText) +
                              "\"");
        if (*value < 1)
            return usageError(std::string(name) + " erwartet mindestens 1");

        // The check of the names above leaves only --jobs for the last branch. A repeated option
        // overwrites the earlier value, so the last one counts.
        if (name == "--pixel")
            parsed.options.pixelLimit = static_cast<int>(*value);
        else if (name == "--kb")
            parsed.options.sizeTargetKb = static_cast<int>(*value);
        else
            parsed.options.jobs = *value;
    }

    // Checked only after the loop, as the folder may stand before, between or after the options.
    if (!haveFolder)
        return usageError("kein Ordner angegeben");
    return parsed;
}

std::string_view usageLine()
{
    return "Aufruf: fotoschlank-batch [--pixel N] [--kb N] [--jobs N] [--metadaten MODUS] [--unterordner] ORDNER";
}

// Ends with its own line break, as the version text does; the usage line has none.
std::string_view helpText()
{
    // One screen of 80 x 24; the manual page holds the rest.
    return R"help(Aufruf: fotoschlank-batch [--pixel N] [--kb N] [--jobs N]
                         [--metadaten MODUS] [--unterordner] ORDNER

Verkleinert die JPEG- und HEIC-Fotos von ORDNER (auch .jpeg, .jpe, .jfif)
nach ORDNER/Komprimiert als klein_<Name>, HEIC als JPEG (aus IMG_0001.HEIC
wird klein_IMG_0001.HEIC.jpg). Die Quelldateien werden nur gelesen.

  --pixel N          größte Breite und Höhe in Pixeln (Vorgabe 1024, ab 1)
  --kb N             Zielgröße in kB zu 1000 Byte (Vorgabe 200, ab 1)
  --jobs N           so viele Dateien zugleich (Vorgabe: Anzahl der Kerne)
  --metadaten MODUS  keine (Vorgabe), datum oder ohne-gps (ohne Aufnahmeort)
  --unterordner      auch jeden Unterordner; ORDNER/Tag 1/a.jpg wird zu
                     ORDNER/Komprimiert/Tag 1/klein_a.jpg
  -h, --help         diese Hilfe
  --version          die Version

Ausgabe: eine Zeile je Datei, Felder durch Tabulatoren getrennt:
  NAME  neu kodiert|kopiert  QUALITÄT|-  BYTES  BREITExHÖHE  [HINWEISE]
  NAME  Fehler  MELDUNG
HINWEISE etwa "über der Zielgröße". Zum Schluss auf stderr die Anzahlen und
die Größe der Ausgaben. Exit-Status: 0 alles bearbeitet, 1 ein Fehler,
2 Aufruffehler, 3 Bericht abgeschnitten, 128 + N Abbruch durch Signal N.
Alles Weitere: man fotoschlank-batch
)help";
}

std::string_view versionText()
{
    // Joined by the compiler, so FOTOSCHLANK_VERSION must be a string literal.
    return "fotoschlank-batch " FOTOSCHLANK_VERSION "\n";
}

}  // namespace fotoschlank::cli
