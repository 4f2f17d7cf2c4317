/*
 * Checks the German texts for failed system calls at three levels: the run-time codes and messages
 * of EInOutError, the plain text for an errno, and the message finally shown for an exception. The
 * first two word the same errno differently: ENOENT is "Datei nicht gefunden" as an EInOutError,
 * but a path that cannot be found in systemErrorText.
 */
#include "runtime/system_errors.h"

#include <cerrno>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>

#include <gtest/gtest.h>

#include "runtime/errors.h"

namespace fotoschlank {
namespace {

// An errno with the code and message that the exception thrown for it must carry.
struct ErrnoCase {
    int errnum;
    int code;
    const char* message;
};

TEST(SystemErrors_InOut, MapsErrnoToTheRunTimeCodesAndTexts)
{
    // Several errnos share one run-time code, such as the four that mean refused access. The
    // numbers inside the messages are Linux's errno values, for example 40 for ELOOP.
    const ErrnoCase cases[] = {
        {ENOENT, 2, "Datei nicht gefunden"},
        {ENAMETOOLONG, 3, "Ungültiger Dateiname"},
        {EINVAL, 3, "Ungültiger Dateiname"},
        {EMFILE, 4, "Zu viele geöffnete Dateien"},
        {ENFILE, 4, "Zu viele geöffnete Dateien"},
        {EACCES, 5, "Dateizugriff verweigert"},
        {EPERM, 5, "Dateizugriff verweigert"},
        {EISDIR, 5, "Dateizugriff verweigert"},
        {EROFS, 5, "Dateizugriff verweigert"},
        // Without a run-time code the errno stays the code, with a German reason.
        {EIO, EIO, "E/A-Fehler 5: E/A-Gerätefehler"},
        {ELOOP, ELOOP, "E/A-Fehler 40: Zu viele Ebenen symbolischer Verknüpfungen"},
        {ENXIO, ENXIO, "E/A-Fehler 6: Kein solches Gerät oder keine solche Adresse"},
        {ENOTDIR, ENOTDIR, "E/A-Fehler 20: Der Verzeichnisname ist ungültig"},
        {EAGAIN, EAGAIN, "E/A-Fehler 11: Die Ressource ist vorübergehend nicht verfügbar"},
    };
    for (const auto& c : cases) {
        try {
            throwInOutError(c.errnum);
            ADD_FAILURE() << c.errnum;
        } catch (const EInOutError& e) {
            // The code alone does not tell all errors apart: EIO is itself 5, the same as the code
            // for refused access, and only the message differs.
            EXPECT_EQ(e.code(), c.code) << c.errnum;
            EXPECT_STREQ(e.what(), c.message) << c.errnum;
        }
    }
}

TEST(SystemErrors_InOut, KnowsTheRemainingRunTimeTexts)
{
    EXPECT_EQ(inOutMessage(100), "Versuch hinter dem Dateiende zu lesen");
    EXPECT_EQ(inOutMessage(101), "Zu wenig Speicherplatz");
    EXPECT_EQ(inOutMessage(106), "Ungültige numerische Eingabe");
    // A code without a text of its own is still named by its number.
    EXPECT_EQ(inOutMessage(32), "E/A-Fehler 32");
}

TEST(SystemErrors_Text, GermanForCommonErrorsStrerrorOtherwise)
{
    EXPECT_EQ(systemErrorText(EACCES), "Zugriff verweigert");
    EXPECT_EQ(systemErrorText(ENOENT), "Das System kann den angegebenen Pfad nicht finden");
    EXPECT_EQ(systemErrorText(ENOSPC), "Auf dem Datenträger ist nicht genügend Speicherplatz vorhanden");
    EXPECT_EQ(systemErrorText(EAGAIN), "Die Ressource ist vorübergehend nicht verfügbar");
    // No English text of the system: an errno without a text of ours is named by number.
    EXPECT_EQ(systemErrorText(EXDEV), "Die Datei kann nicht auf ein anderes Laufwerk verschoben werden");
    EXPECT_EQ(systemErrorText(EHWPOISON), "Systemfehler " + std::to_string(EHWPOISON));
}

TEST(SystemErrors_User, NoEnglishTextOfTheStandardLibraryReachesTheUser)
{
    // An exception of the program already carries a German text, which passes through unchanged.
    EXPECT_EQ(userMessageOf(EWriteError("Stream-Schreibfehler")), "Stream-Schreibfehler");
    EXPECT_EQ(userMessageOf(std::bad_alloc()), "Systemressourcen erschöpft.");
    // What a thread that cannot be started throws.
    EXPECT_EQ(userMessageOf(std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again))),
              "Die Ressource ist vorübergehend nicht verfügbar");
    // What std::filesystem::absolute throws in a deleted working folder.
    EXPECT_EQ(userMessageOf(std::filesystem::filesystem_error(
                  "cannot make absolute path", "bilder", std::make_error_code(std::errc::no_such_file_or_directory))),
              "bilder: Das System kann den angegebenen Pfad nicht finden");
    // what() would name library internals here, so a general text replaces it. The system errors
    // above are worded from their error code instead, and the file system error keeps only its
    // path, "bilder", in front.
    EXPECT_EQ(userMessageOf(std::out_of_range("vector::_M_range_check")), "Interner Fehler");
}

}  // namespace
}  // namespace fotoschlank
