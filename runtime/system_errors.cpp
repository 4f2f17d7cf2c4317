#include "runtime/system_errors.h"

#include <cerrno>
#include <filesystem>
#include <new>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "runtime/errors.h"

namespace fotoschlank {

namespace {

// The run-time code for the errno values it has one for, else 0.
int mappedCode(int errnum)
{
    switch (errnum) {
    case ENOENT:
        return 2;
    case ENAMETOOLONG:
    case EINVAL:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return 5;
    default:
        return 0;
    }
}

std::string expandedPath(const std::string& path)
{
    if (!path.empty() && path.front() == '/')
        return path;
    std::vector<char> cwd(4096);
    while (!::getcwd(cwd.data(), cwd.size())) {
        if (errno != ERANGE)
            return path;
        cwd.resize(cwd.size() * 2);
    }
    return std::string(cwd.data()) + "/" + path;
}

}  // namespace

void throwCannotOpen(const std::string& path, int errnum)
{
    // The system text first: getcwd may change errno.
    const std::string reason = systemErrorText(errnum);
    throw EFOpenError("Datei " + expandedPath(path) + " kann nicht geöffnet werden. " + reason);
}

void throwSourceChanged(const std::string& path, const std::string& activity)
{
    throw EFOpenError("Die Datei " + expandedPath(path) + " hat sich während des " + activity + " geändert");
}

int inOutCodeOf(int errnum)
{
    const int code = mappedCode(errnum);
    return code != 0 ? code : errnum;
}

std::string inOutMessage(int code)
{
    switch (code) {
    case 2:
        return "Datei nicht gefunden";
    case 3:
        return "Ungültiger Dateiname";
    case 4:
        return "Zu viele geöffnete Dateien";
    case 5:
        return "Dateizugriff verweigert";
    case 100:
        return "Versuch hinter dem Dateiende zu lesen";
    case 101:
        return "Zu wenig Speicherplatz";
    case 106:
        return "Ungültige numerische Eingabe";
    default:
        return "E/A-Fehler " + std::to_string(code);
    }
}

void throwInOutError(int errnum)
{
    // An unmapped errno is shown as itself, even where its number is one of
    // the run-time codes (EIO is 5 but no "Dateizugriff verweigert").
    const int code = mappedCode(errnum);
    if (code == 0)
        throw EInOutError(errnum, "E/A-Fehler " + std::to_string(errnum) + ": " + systemErrorText(errnum));
    throw EInOutError(code, inOutMessage(code));
}

std::string systemErrorText(int errnum)
{
    switch (errnum) {
    case ENOENT:
        return "Das System kann den angegebenen Pfad nicht finden";
    case ENOTDIR:
        return "Der Verzeichnisname ist ungültig";
    case EACCES:
    case EPERM:
    case EISDIR:
        return "Zugriff verweigert";
    case EROFS:
        return "Das Medium ist schreibgeschützt";
    case ENOSPC:
    case EDQUOT:
        return "Auf dem Datenträger ist nicht genügend Speicherplatz vorhanden";
    case ENAMETOOLONG:
        return "Der Dateiname oder die Erweiterung ist zu lang";
    case EMFILE:
    case ENFILE:
        return "Zu viele geöffnete Dateien";
    case EEXIST:
        return "Die Datei ist bereits vorhanden";
    case EBUSY:
    case ETXTBSY:
        return "Die Datei wird von einem anderen Prozess verwendet";
    case ELOOP:
        return "Zu viele Ebenen symbolischer Verknüpfungen";
    case EIO:
        return "E/A-Gerätefehler";
    case ENOMEM:
        return "Nicht genügend Speicher verfügbar";
    case ENXIO:
    case ENODEV:
        return "Kein solches Gerät oder keine solche Adresse";
    case EAGAIN:
        return "Die Ressource ist vorübergehend nicht verfügbar";
    case EXDEV:
        return "Die Datei kann nicht auf ein anderes Laufwerk verschoben werden";
    case EFBIG:
        return "Die Datei ist zu groß";
    case EOVERFLOW:
        return "Der Wert ist zu groß für den Datentyp";
    case EINVAL:
        return "Ungültiger Parameter";
    case ENOTEMPTY:
        return "Das Verzeichnis ist nicht leer";
    case EMLINK:
        return "Zu viele Verknüpfungen";
    case ESPIPE:
        return "Die Datei lässt keine Positionierung zu";
    case EPIPE:
        return "Die Pipe wird geschlossen";
    case EINTR:
        return "Der Vorgang wurde unterbrochen";
    case EBADF:
        return "Ungültiges Handle";
    case ETIMEDOUT:
        return "Zeitüberschreitung";
    case ESTALE:
    case ENOTCONN:
    case ECONNRESET:
    case EHOSTDOWN:
        return "Die Netzwerkverbindung ist nicht mehr verfügbar";
    case ENOTSUP:
        return "Der Vorgang wird nicht unterstützt";
    case ENODATA:
        return "Keine Daten verfügbar";
    case ENOSYS:
        return "Die Funktion wird nicht unterstützt";
    default:
        return "Systemfehler " + std::to_string(errnum);
    }
}

std::string userMessageOf(const std::exception& e)
{
    if (dynamic_cast<const Error*>(&e))
        return e.what();
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return "Systemressourcen erschöpft.";
    if (const auto* failure = dynamic_cast<const std::filesystem::filesystem_error*>(&e)) {
        // Paths already tell which file; the reason is the errno's text.
        std::string message = systemErrorText(failure->code().value());
        if (!failure->path1().empty())
            message = failure->path1().string() + ": " + message;
        return message;
    }
    if (const auto* failure = dynamic_cast<const std::system_error*>(&e)) {
        const auto& category = failure->code().category();
        if (category == std::generic_category() || category == std::system_category())
            return systemErrorText(failure->code().value());
    }
    return "Interner Fehler";
}

}  // namespace fotoschlank
