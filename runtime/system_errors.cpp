#include "runtime/system_errors.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "platform/paths.h"
#include "platform/system_error.h"
#include "runtime/errors.h"

namespace fotoschlank {

namespace {

// An errno of the C library or an error code of the system; the same on
// POSIX systems, apart on Windows.
std::string textOf(const std::error_code& code)
{
    if (code.category() == std::generic_category())
        return platform::errnoText(code.value());
    return platform::systemErrorText(code.value());
}

}  // namespace

void throwCannotOpen(const std::string& path, int errnum)
{
    // The system text first: finding the working folder may change the last error.
    const std::string reason = systemErrorText(errnum);
    throw EFOpenError("Datei " + platform::expandedPath(path) + " kann nicht geöffnet werden. " + reason);
}

void throwSourceChanged(const std::string& path, const std::string& activity)
{
    throw EFOpenError("Die Datei " + platform::expandedPath(path) + " hat sich während des " + activity + " geändert");
}

int inOutCodeOf(int errnum)
{
    const int code = platform::runTimeCodeOf(errnum);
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
    const int code = platform::runTimeCodeOf(errnum);
    if (code == 0)
        throw EInOutError(errnum, "E/A-Fehler " + std::to_string(errnum) + ": " + systemErrorText(errnum));
    throw EInOutError(code, inOutMessage(code));
}

std::string systemErrorText(int errnum)
{
    return platform::systemErrorText(errnum);
}

std::string unreadableFolderMessage(const std::string& path, int error)
{
    return "Der Ordner \"" + path + "\" kann nicht gelesen werden. " + systemErrorText(error);
}

std::string userMessageOf(const std::exception& e)
{
    if (dynamic_cast<const Error*>(&e))
        return e.what();
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return "Systemressourcen erschöpft.";
    if (const auto* failure = dynamic_cast<const std::filesystem::filesystem_error*>(&e)) {
        // Paths already tell which file; the reason is the error's text.
        std::string message = textOf(failure->code());
        if (!failure->path1().empty())
            message = failure->path1().string() + ": " + message;
        return message;
    }
    if (const auto* failure = dynamic_cast<const std::system_error*>(&e)) {
        const auto& category = failure->code().category();
        if (category == std::generic_category() || category == std::system_category())
            return textOf(failure->code());
    }
    return "Interner Fehler";
}

}  // namespace fotoschlank
