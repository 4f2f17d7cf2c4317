/*
 * Checks the Windows side of the error texts on three levels. throwInOutError must give an
 * exception with a run-time code and message, systemErrorText must describe a raw system code, and
 * userMessageOf must turn a caught exception into what the user reads. The last one has to look at
 * the error category, since the C library and Windows use the same small numbers for different
 * errors.
 */
#include "runtime/system_errors.h"

#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>

#include <windows.h>

#include <gtest/gtest.h>

#include "runtime/errors.h"

namespace fotoschlank {
namespace {

struct ErrorCase {
    DWORD error;
    int code;
    const char* message;
};

TEST(SystemErrors_InOut, WindowsCodesAreTheRunTimeCodesWithTheirTexts)
{
    // Path, name and length errors all fold into code 3, and write protection joins denied access
    // in code 5. The other codes stay as they are and carry the number as well as a reason in the
    // text.
    const ErrorCase cases[] = {
        {ERROR_FILE_NOT_FOUND, 2, "Datei nicht gefunden"},
        {ERROR_PATH_NOT_FOUND, 3, "Ungültiger Dateiname"},
        {ERROR_INVALID_NAME, 3, "Ungültiger Dateiname"},
        {ERROR_FILENAME_EXCED_RANGE, 3, "Ungültiger Dateiname"},
        {ERROR_TOO_MANY_OPEN_FILES, 4, "Zu viele geöffnete Dateien"},
        {ERROR_ACCESS_DENIED, 5, "Dateizugriff verweigert"},
        {ERROR_WRITE_PROTECT, 5, "Dateizugriff verweigert"},
        // Without a run-time code the error stays the code, with a German reason.
        {ERROR_SHARING_VIOLATION, 32, "E/A-Fehler 32: Die Datei wird von einem anderen Prozess verwendet"},
        {ERROR_LOCK_VIOLATION, 33, "E/A-Fehler 33: Ein anderer Prozess hat einen Teil der Datei gesperrt"},
        {ERROR_DISK_FULL, 112, "E/A-Fehler 112: Auf dem Datenträger ist nicht genügend Speicherplatz vorhanden"},
        {ERROR_NOT_READY, 21, "E/A-Fehler 21: Das Gerät ist nicht bereit"},
        {ERROR_BAD_NETPATH, 53, "E/A-Fehler 53: Der Netzwerkpfad wurde nicht gefunden"},
    };
    for (const auto& c : cases) {
        try {
            throwInOutError(int(c.error));
            // Without this line a call that returns normally would pass, because the checks sit in
            // the catch block.
            ADD_FAILURE() << c.error;
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.code(), c.code) << c.error;
            EXPECT_STREQ(e.what(), c.message) << c.error;
        }
    }
}

TEST(SystemErrors_Text, GermanForCommonErrorsTheNumberOtherwise)
{
    EXPECT_EQ(systemErrorText(ERROR_ACCESS_DENIED), "Zugriff verweigert");
    EXPECT_EQ(systemErrorText(ERROR_PATH_NOT_FOUND), "Das System kann den angegebenen Pfad nicht finden");
    EXPECT_EQ(systemErrorText(ERROR_FILE_NOT_FOUND), "Das System kann die angegebene Datei nicht finden");
    // Windows has two codes for a full disk, 39 and 112; both must read the same.
    EXPECT_EQ(systemErrorText(ERROR_HANDLE_DISK_FULL), systemErrorText(ERROR_DISK_FULL));
    EXPECT_EQ(systemErrorText(ERROR_SHARING_VIOLATION), "Die Datei wird von einem anderen Prozess verwendet");
    // A code without a German text shows its number, built here from the constant instead of being
    // written out.
    EXPECT_EQ(systemErrorText(ERROR_BAD_EXE_FORMAT), "Systemfehler " + std::to_string(ERROR_BAD_EXE_FORMAT));
}

TEST(SystemErrors_User, CLibraryNumbersAndSystemCodesAreToldApart)
{
    // A thread that cannot be started: the C library's EAGAIN, not Windows' 11.
    EXPECT_EQ(userMessageOf(std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again))),
              "Die Ressource ist vorübergehend nicht verfügbar");
    // The system category marks 32 as a Windows code, so the sharing violation's text is expected;
    // make_error_code above uses the generic category instead.
    EXPECT_EQ(userMessageOf(std::system_error(int(ERROR_SHARING_VIOLATION), std::system_category())),
              "Die Datei wird von einem anderen Prozess verwendet");
    EXPECT_EQ(userMessageOf(std::bad_alloc()), "Systemressourcen erschöpft.");
    EXPECT_EQ(userMessageOf(EWriteError("Stream-Schreibfehler")), "Stream-Schreibfehler");
    // The library's own wording must not reach the user, whereas the EWriteError text above is
    // passed through as it is.
    EXPECT_EQ(userMessageOf(std::out_of_range("vector::_M_range_check")), "Interner Fehler");
}

}  // namespace
}  // namespace fotoschlank
