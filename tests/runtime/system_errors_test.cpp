/*
 * Pins how errno values become run-time error codes and German messages. throwInOutError turns an
 * errno into an exception with code and text, inOutMessage gives the text for a code, and
 * systemErrorText describes the system error itself. Several errno values may share one code, and
 * those without a mapping keep their own number.
 */
#include "runtime/system_errors.h"

#include <cerrno>

#include <gtest/gtest.h>

#include "runtime/errors.h"

namespace fotoschlank {
namespace {

struct ErrnoCase {
    int errnum;
    int code;
    const char* message;
};

TEST(SystemErrors_InOut, MapsErrnoToTheRunTimeCodesAndTexts)
{
    // EIO is 5 on Linux, the same number as the code for denied access, yet it must read
    // "E/A-Fehler 5". The text therefore cannot be derived from the resulting code alone. The 40
    // and 20 in the last texts are Linux's values of ELOOP and ENOTDIR.
    const ErrnoCase cases[] = {
        {ENOENT, 2, "Datei nicht gefunden"},       {ENAMETOOLONG, 3, "Ungültiger Dateiname"},
        {EINVAL, 3, "Ungültiger Dateiname"},       {EMFILE, 4, "Zu viele geöffnete Dateien"},
        {ENFILE, 4, "Zu viele geöffnete Dateien"}, {EACCES, 5, "Dateizugriff verweigert"},
        {EPERM, 5, "Dateizugriff verweigert"},     {EISDIR, 5, "Dateizugriff verweigert"},
        {EROFS, 5, "Dateizugriff verweigert"},     {EIO, EIO, "E/A-Fehler 5"},
        {ELOOP, ELOOP, "E/A-Fehler 40"},           {ENOTDIR, ENOTDIR, "E/A-Fehler 20"},
    };
    for (const auto& c : cases) {
        try {
            throwInOutError(c.errnum);
        } catch (const EInOutError& e) {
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
    EXPECT_EQ(inOutMessage(32), "E/A-Fehler 32");
}

TEST(SystemErrors_Text, GermanForCommonErrorsStrerrorOtherwise)
{
    EXPECT_EQ(systemErrorText(EACCES), "Zugriff verweigert");
    EXPECT_EQ(systemErrorText(ENOENT), "Das System kann den angegebenen Pfad nicht finden");
    EXPECT_EQ(systemErrorText(ENOSPC), "Auf dem Datenträger ist nicht genügend Speicherplatz vorhanden");
    // EXDEV has no German text, so this is the C library's English wording and depends on the
    // message locale.
    EXPECT_EQ(systemErrorText(EXDEV), "Invalid cross-device link");
}

}  // namespace
}  // namespace fotoschlank
