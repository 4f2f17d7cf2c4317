/*
 * Gives Windows error codes the forms the rest of the program works with: named constants to
 * compare against, the small run-time codes 2 to 5, and German sentences for messages. Codes
 * travel as plain int, and each table is a switch with a default, so an unlisted code still gives
 * a result: 0 as a run-time code, the bare number in a text. C library numbers are a separate
 * numbering; most are first mapped to a Windows code, so that the wording stays in one table.
 * Nothing is stored here, but the system's last error is per thread and has to be fetched before
 * another call replaces it.
 */
#include "platform/system_error.h"

#include <cerrno>

#include <windows.h>

namespace fotoschlank::platform {

const int kErrorNotFound = ERROR_FILE_NOT_FOUND;
// Windows refuses a folder opened as a file, and any other file it will not
// read, as access denied.
const int kErrorAccessDenied = ERROR_ACCESS_DENIED;
// Equal to kErrorAccessDenied, so comparing a code with either constant gives the same answer.
// Code that must tell a folder from a refused file has to look at the entry itself.
const int kErrorIsFolder = ERROR_ACCESS_DENIED;
// Windows has a second code for this, ERROR_FILE_EXISTS, which does not equal this constant;
// systemErrorText words both alike.
const int kErrorAlreadyExists = ERROR_ALREADY_EXISTS;
const int kErrorInUse = ERROR_SHARING_VIOLATION;
// Shown to the user as "E/A-Gerätefehler", since systemErrorText groups this code with
// ERROR_IO_DEVICE.
const int kErrorWithoutReason = ERROR_GEN_FAILURE;

int lastSystemError() noexcept
{
    // Call this directly after the failed call and on the same thread: almost any system call in
    // between, even a successful one, may overwrite the value.
    return static_cast<int>(::GetLastError());
}

// The codes of the original run-time library are Windows' own: 2, 3, 4 and
// 5 stand for themselves; the other spellings of an invalid name and a
// write-protected medium join them as their POSIX counterparts do.
int runTimeCodeOf(int error) noexcept
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return 2;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    // An overlong name counts as a path that was not found, like a misspelled one.
    case ERROR_FILENAME_EXCED_RANGE:
        return 3;
    case ERROR_TOO_MANY_OPEN_FILES:
        return 4;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return 5;
    // 0 means that there is no run-time code, not that nothing failed: ERROR_SHARING_VIOLATION
    // ends here as well as ERROR_SUCCESS.
    default:
        return 0;
    }
}

// The sentences carry no final full stop, so that a caller can set them behind its own words, as
// the trash does with "what: text". Being fixed, they read the same whatever language Windows is
// set to.
std::string systemErrorText(int error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return "Das System kann die angegebene Datei nicht finden";
    case ERROR_PATH_NOT_FOUND:
        return "Das System kann den angegebenen Pfad nicht finden";
    case ERROR_TOO_MANY_OPEN_FILES:
        return "Zu viele geöffnete Dateien";
    case ERROR_ACCESS_DENIED:
        return "Zugriff verweigert";
    case ERROR_INVALID_HANDLE:
        return "Ungültiges Handle";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return "Nicht genügend Speicher verfügbar";
    case ERROR_INVALID_DRIVE:
        return "Das System kann das angegebene Laufwerk nicht finden";
    case ERROR_NOT_SAME_DEVICE:
        return "Die Datei kann nicht auf ein anderes Laufwerk verschoben werden";
    case ERROR_WRITE_PROTECT:
        return "Das Medium ist schreibgeschützt";
    case ERROR_NOT_READY:
        return "Das Gerät ist nicht bereit";
    case ERROR_CRC:
        return "Datenfehler (zyklische Redundanzprüfung)";
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
        return "E/A-Gerätefehler";
    case ERROR_SHARING_VIOLATION:
        return "Die Datei wird von einem anderen Prozess verwendet";
    case ERROR_LOCK_VIOLATION:
        return "Ein anderer Prozess hat einen Teil der Datei gesperrt";
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
        return "Auf dem Datenträger ist nicht genügend Speicherplatz vorhanden";
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
        return "Der Vorgang wird nicht unterstützt";
    case ERROR_BAD_NETPATH:
        return "Der Netzwerkpfad wurde nicht gefunden";
    case ERROR_BAD_NET_NAME:
        return "Der Netzwerkname wurde nicht gefunden";
    case ERROR_UNEXP_NET_ERR:
    case ERROR_NETNAME_DELETED:
    case ERROR_NETWORK_UNREACHABLE:
        return "Die Netzwerkverbindung ist nicht mehr verfügbar";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return "Die Datei ist bereits vorhanden";
    case ERROR_INVALID_PARAMETER:
        return "Ungültiger Parameter";
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return "Die Syntax für den Dateinamen, Verzeichnisnamen oder die Datenträgerbezeichnung ist falsch";
    case ERROR_DIR_NOT_EMPTY:
        return "Das Verzeichnis ist nicht leer";
    case ERROR_FILENAME_EXCED_RANGE:
        return "Der Dateiname oder die Erweiterung ist zu lang";
    case ERROR_DIRECTORY:
        return "Der Verzeichnisname ist ungültig";
    case ERROR_CANT_RESOLVE_FILENAME:
        return "Zu viele Ebenen symbolischer Verknüpfungen";
    case ERROR_CANT_ACCESS_FILE:
        return "Auf die Datei kann nicht zugegriffen werden";
    case ERROR_OPERATION_ABORTED:
        return "Der Vorgang wurde unterbrochen";
    case ERROR_TIMEOUT:
    // The result of a wait function, with a number of its own, so both labels are needed for one
    // text.
    case WAIT_TIMEOUT:
        return "Zeitüberschreitung";
    case ERROR_NO_SYSTEM_RESOURCES:
        return "Nicht genügend Systemressourcen";
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
        return "Die Pipe wird geschlossen";
    case ERROR_FILE_TOO_LARGE:
        return "Die Datei ist zu groß";
    default:
        return "Systemfehler " + std::to_string(error);
    }
}

// An errno value must not go to systemErrorText directly, because the two numberings overlap with
// different meanings: EEXIST is 17, which as a Windows code is ERROR_NOT_SAME_DEVICE.
std::string errnoText(int errnum)
{
    // The C library's numbers are its own here; the common ones by the text
    // of their Windows counterpart.
    switch (errnum) {
    // ENOENT does not say whether the file or a folder on the way to it is missing, so it gets the
    // text about the path.
    case ENOENT:
        return systemErrorText(ERROR_PATH_NOT_FOUND);
    case EACCES:
    case EPERM:
        return systemErrorText(ERROR_ACCESS_DENIED);
    case ENOSPC:
        return systemErrorText(ERROR_DISK_FULL);
    case EMFILE:
    case ENFILE:
        return systemErrorText(ERROR_TOO_MANY_OPEN_FILES);
    case EEXIST:
        return systemErrorText(ERROR_ALREADY_EXISTS);
    case ENOMEM:
        return systemErrorText(ERROR_NOT_ENOUGH_MEMORY);
    case EINVAL:
        return systemErrorText(ERROR_INVALID_PARAMETER);
    case ENAMETOOLONG:
        return systemErrorText(ERROR_FILENAME_EXCED_RANGE);
    case EPIPE:
        return systemErrorText(ERROR_BROKEN_PIPE);
    case EAGAIN:
        return "Die Ressource ist vorübergehend nicht verfügbar";
    // This text and the next repeat those of ERROR_OPERATION_ABORTED and ERROR_IO_DEVICE; a change
    // of wording has to be made in both places.
    case EINTR:
        return "Der Vorgang wurde unterbrochen";
    case EIO:
        return "E/A-Gerätefehler";
    // The number shown is an errno here, yet the text looks just like the default of
    // systemErrorText, where it is a Windows code.
    default:
        return "Systemfehler " + std::to_string(errnum);
    }
}

}  // namespace fotoschlank::platform
