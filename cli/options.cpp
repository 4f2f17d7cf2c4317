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
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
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
    parsed.options.jobs = defaultJobs < 1 ? 1 : defaultJobs;
    bool haveFolder = false;
    bool optionsEnded = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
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
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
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
        const auto value = decimal(valueText);
        if (!value)
            return usageError(std::string(name) + " erwartet eine ganze Zahl ab 0, nicht \"" + std::string(valueText) +
                              "\"");

        if (name == "--pixel") {
            parsed.options.pixelLimit = static_cast<int>(*value);
        } else if (name == "--kb") {
            parsed.options.sizeTargetKb = static_cast<int>(*value);
        } else {
            if (*value < 1)
                return usageError("--jobs erwartet mindestens 1");
            parsed.options.jobs = *value;
        }
    }

    if (!haveFolder)
        return usageError("kein Ordner angegeben");
    return parsed;
}

std::string_view usageLine()
{
    return "Aufruf: fotoschlank-batch [--pixel N] [--kb N] [--jobs N] [--metadaten MODUS] [--unterordner] ORDNER";
}

std::string_view helpText()
{
    return R"help(Aufruf: fotoschlank-batch [--pixel N] [--kb N] [--jobs N] [--metadaten MODUS] [--unterordner] ORDNER

Verkleinert jede JPEG-Datei von ORDNER (jeder Name, der ".jpg" enthält, ohne
versteckte Einträge) nach ORDNER/Komprimiert/klein_<Name>. Eine Datei bis zur
Zielgröße wird unverändert kopiert, eine größere auf die Pixelgrenze verkleinert
und mit fallender Qualität neu kodiert, bis sie kleiner als die Zielgröße ist.
Fotos mit einem eingebetteten Farbprofil eines anderen Farbraums als sRGB
(Adobe RGB, ProPhoto RGB, Display P3, CMYK) werden nach sRGB umgerechnet; die
Ausgabe trägt kein Profil. Fotos von Telefonen im Format HEIC/HEIF (Namen, die
auf ".heic" oder ".heif" enden, in jeder Schreibweise) werden immer als JPEG neu
kodiert, auch unter der Zielgröße, nach ORDNER/Komprimiert/klein_<Name>.jpg
(IMG_0001.HEIC wird zu klein_IMG_0001.HEIC.jpg). Die Quelldateien werden nur
gelesen.
Eine Quelle, die ein anderes Programm gerade schreibt, scheitert, statt halb
alt, halb neu kopiert zu werden. Ausnahme unter Linux: Eine Datei eines anderen
Benutzers oder auf einem FUSE-Dateisystem, die ihr Besitzer an Ort und Stelle
neu schreibt und dabei länger als zwei Sekunden innehält (eine vor weniger als
zwei Sekunden geschriebene wird nach einer solchen Pause ein zweites Mal
gelesen).

  --pixel N   größte Breite und Höhe in Pixeln (Vorgabe 1024); unter 1
              scheitert jede Datei, die neu kodiert würde
  --kb N      Zielgröße in kB zu 1000 Byte (Vorgabe 200)
  --jobs N    so viele Dateien zugleich (Vorgabe: Anzahl der Prozessorkerne,
              höchstens 64); das Ergebnis ist dasselbe, wie groß N auch ist.
              Unter einer niedrigen Grenze geöffneter Dateien (ulimit -n)
              entsprechend weniger; eine Datei braucht zwei
  --metadaten MODUS
              welche Exif-Daten die Ausgabe behält:
              keine     keine (Vorgabe), wie im Fenster
              datum     nur Aufnahmedatum und -zeit (mit Zeitzone und
                        Sekundenbruchteilen), Kamerahersteller und -modell,
                        Objektiv, Fotograf und Copyright
              ohne-gps  die üblichen Exif-Angaben zu Bild und Aufnahme;
                        GPS (Aufnahmeort), Herstellerdaten (MakerNote),
                        Vorschaubild, freie Texte, unbekannte Einträge, XMP
                        und IPTC entfallen
              Bei datum und ohne-gps trägt eine neu kodierte Datei keine
              Ausrichtung (ihre Pixel stehen schon aufrecht), die Bildgröße im
              Exif ist die geschriebene, und die Metadaten zählen zur
              Zielgröße. Eine Kopie behält ihre Pixel Byte für Byte und ihre
              Ausrichtung; ihre Metadaten werden ebenso gefiltert.
  --unterordner
              auch jeden Ordner unter ORDNER, in der Reihenfolge der
              Ordneransicht (Unterordner vor den Dateien ihres Ordners); die
              Ausgaben stehen im selben Baum unter ORDNER/Komprimiert
              (ORDNER/Tag 1/a.jpg nach ORDNER/Komprimiert/Tag 1/klein_a.jpg).
              Nicht betreten werden Ordner namens Komprimiert, versteckte
              Ordner, Verknüpfungen und Junctions auf Ordner und ein Ordner,
              der schon betreten wurde. NAME ist dann der Pfad relativ zu
              ORDNER, mit / auf jedem System; ein Unterordner, der sich nicht lesen lässt oder dessen
              Ausgabeordner nicht anzulegen ist, steht mit seinem Pfad in einer
              Fehler-Zeile, und der Lauf geht weiter.
  -h, --help  diese Hilfe
  --version   die Version

Ausgabe auf stdout: eine Zeile je Datei, in der Reihenfolge der Ordneransicht
(Ordner vor Dateien, Namen natürlich und ohne Groß-/Kleinschreibung sortiert),
Felder durch Tabulatoren getrennt:
  NAME  neu kodiert  QUALITÄT  BYTES  BREITExHÖHE  [HINWEISE]
  NAME  kopiert      -         BYTES  BREITExHÖHE  [HINWEISE]
  NAME  Fehler       MELDUNG
Das sechste Feld erscheint nur, wenn es etwas zu sagen gibt: "über der
Zielgröße", wenn selbst die Qualität 1 nicht unter die Zielgröße kam (die Datei
ist trotzdem geschrieben, nur größer als verlangt), "Warnungen: N" für N > 0
Warnungen (der JPEG-Decoder las eine beschädigte
Datei noch, etwa eine abgeschnittene; ein beschädigtes Farbprofil wurde
übergangen; die Exif-Daten waren für --metadaten nicht lesbar), und
"Metadaten weggelassen (kein Platz)", wenn die Zielgröße mit den Metadaten
nicht zu erreichen war; mehrere durch "; " getrennt.
Bei einer Kopie ist BREITExHÖHE die im Dateikopf gespeicherte Größe, "-" wenn
die Datei keinen lesbaren JPEG-Kopf hat.
Tabulator, Zeilenumbruch und \ im Namen oder in der Meldung erscheinen als \t,
\n und \\. Ein Fortschritt erscheint auf stderr, wenn stderr ein Terminal ist.
Zum Schluss steht auf stderr eine Zeile mit den Anzahlen, etwa
"12 Dateien: 8 neu kodiert (2 über der Zielgröße), 3 kopiert, 1 Fehler".
Ließ sich der Ordner selbst nicht bearbeiten, steht dort der Grund, ebenso wenn
nicht einmal eine Datei geöffnet werden könnte.

Exit-Status: 0 alle Dateien verkleinert, 1 mindestens eine Datei fehlgeschlagen
oder der Ordner nicht bearbeitbar, 2 Aufruffehler, 3 stdout wurde vorzeitig
geschlossen (alle Dateien wurden bearbeitet, der Bericht ist unvollständig),
128 + N Abbruch durch das Signal N (130 SIGINT, 143 SIGTERM, 129 SIGHUP): keine
weitere Datei wird begonnen, unfertige Dateien werden entfernt. Unter Windows
ebenso 130 bei Strg+C und Strg+Untbr, 129 beim Schließen des Konsolenfensters,
143 beim Abmelden und Herunterfahren.
)help";
}

std::string_view versionText()
{
    return "fotoschlank-batch " FOTOSCHLANK_VERSION "\n";
}

}  // namespace fotoschlank::cli
