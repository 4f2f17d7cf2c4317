// The exceptions of the shrink engine. Each carries the German message the user
// sees, word for word, without the full stop that the error box adds. Callers
// catch `const std::exception&` and show what(); the class tells tests and the
// command-line tool what kind of failure it was.
#pragma once

#include <stdexcept>
#include <string>

namespace fotoschlank {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "'%s' ist kein gültiger Integerwert"
class EConvertError : public Error {
public:
    using Error::Error;
};

// Opening, measuring or closing a source failed; code is the system error code
// after mapping errno ("Datei nicht gefunden", "Dateizugriff verweigert", ...).
class EInOutError : public Error {
public:
    EInOutError(int code, const std::string& message) : Error(message), code_(code) {}
    int code() const noexcept { return code_; }

private:
    int code_;
};

// "Datei %s kann nicht geöffnet werden. %s"
class EFOpenError : public Error {
public:
    using Error::Error;
};

// "Datei "%s" kann nicht erstellt werden. %s"
class EFCreateError : public Error {
public:
    using Error::Error;
};

// "Stream-Schreibfehler", with the system's error where it gave one (0 for
// none), for the tool's report.
class EWriteError : public Error {
public:
    explicit EWriteError(const std::string& message, int systemError = 0) : Error(message), systemError_(systemError) {}
    int systemError() const noexcept { return systemError_; }

private:
    int systemError_;
};

// "Expandieren des Speicher-Stream wegen Speichermangel nicht möglich"
class EOutOfMemory : public Error {
public:
    using Error::Error;
};

// "Systemressourcen erschöpft."
class EOutOfResources : public Error {
public:
    using Error::Error;
};

// A copy of a source within the size target could not be made; the message is
// the reason (the failure of opening, creating or writing).
class ECopyError : public Error {
public:
    using Error::Error;
};

// "Die Pixel-Bildgröße muss mindestens 1 sein."
class EPixelLimitError : public Error {
public:
    using Error::Error;
};

// "JPEG-Fehler #%d" with libjpeg's message code.
class EJPEG : public Error {
public:
    explicit EJPEG(int code) : Error("JPEG-Fehler #" + std::to_string(code)), code_(code) {}
    // With a text that says more than libjpeg's number.
    EJPEG(int code, const std::string& text) : Error("JPEG-Fehler #" + std::to_string(code) + ": " + text), code_(code)
    {}
    int code() const noexcept { return code_; }

private:
    int code_;
};

// "HEIC-Fehler #%d.%d: %s" with libheif's error and suberror codes and a
// German text of what is wrong with the file.
class EHEIC : public Error {
public:
    EHEIC(int code, int subcode, const std::string& text)
        : Error("HEIC-Fehler #" + std::to_string(code) + "." + std::to_string(subcode) + ": " + text), code_(code)
    {}
    int code() const noexcept { return code_; }

private:
    int code_;
};

// A decoder's library that cannot be loaded, so that files of its format
// cannot be read: "HEIC-Unterstützung fehlt: libheif konnte nicht geladen
// werden".
class EDecoderMissing : public Error {
public:
    using Error::Error;
};

// "Verzeichnis kann nicht erstellt werden" (from ForceDirectories)
class EDirectoryError : public Error {
public:
    using Error::Error;
};

// "Die Ausgabedatei %s gehört schon zu %s": a second source of a folder
// whose output name is the first's (runtime/output_claims.h).
class ESameOutput : public Error {
public:
    using Error::Error;
};

// The messages that several places raise, each spelled in one place.
inline EOutOfResources outOfResources()
{
    return EOutOfResources("Systemressourcen erschöpft.");
}

inline EOutOfMemory streamOutOfMemory()
{
    return EOutOfMemory("Expandieren des Speicher-Stream wegen Speichermangel nicht möglich");
}

inline EPixelLimitError pixelLimitTooSmall()
{
    return EPixelLimitError("Die Pixel-Bildgröße muss mindestens 1 sein.");
}

}  // namespace fotoschlank
