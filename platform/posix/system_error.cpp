/*
 * Translates errno values, which serve as the system error numbers on this platform, into what the
 * rest of the program uses: named constants, a small set of numeric codes and German message
 * texts. The two switches group errors independently, so a value may have a text of its own but no
 * code, as ENOTDIR does. A new error has to be considered in both.
 */
#include "platform/system_error.h"

#include <cerrno>

namespace fotoschlank::platform {

const int kErrorNotFound = ENOENT;
// EPERM is a different number and does not equal this constant, although both switches below treat
// the two alike.
const int kErrorAccessDenied = EACCES;
const int kErrorIsFolder = EISDIR;
const int kErrorAlreadyExists = EEXIST;
const int kErrorInUse = EBUSY;
const int kErrorWithoutReason = EIO;

// Has to be called straight after the failed call, since any later library call may change errno.
int lastSystemError() noexcept
{
    return errno;
}

// Errors without a code of their own yield 0, the same result as for error 0, so 0 does not prove
// success.
int runTimeCodeOf(int error) noexcept
{
    switch (error) {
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
    // Shares the code of refused access here, but has its own text in systemErrorText.
    case EROFS:
        return 5;
    default:
        return 0;
    }
}

// The texts carry no full stop.
std::string systemErrorText(int error)
{
    switch (error) {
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
    // An exhausted quota reads like a full disk.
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
    // On Linux EOPNOTSUPP has the same value, so a case of its own would be a duplicate label and
    // not compile; the same holds for EWOULDBLOCK and EAGAIN.
    case ENOTSUP:
        return "Der Vorgang wird nicht unterstützt";
    case ENODATA:
        return "Keine Daten verfügbar";
    case ENOSYS:
        return "Die Funktion wird nicht unterstützt";
    default:
        // Keeps the number, so an unlisted error can still be looked up: 9999 gives "Systemfehler
        // 9999".
        return "Systemfehler " + std::to_string(error);
    }
}

std::string errnoText(int errnum)
{
    // No conversion is needed, as system errors are errno values here.
    return systemErrorText(errnum);
}

}  // namespace fotoschlank::platform
