#include "runtime/system_errors.h"

#include <cerrno>
#include <cstring>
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
        throw EInOutError(errnum, "E/A-Fehler " + std::to_string(errnum));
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
    default: {
        char buffer[256] = {};
        // The GNU strerror_r returns its text, thread-safely.
        return ::strerror_r(errnum, buffer, sizeof buffer);
    }
    }
}

}  // namespace fotoschlank
