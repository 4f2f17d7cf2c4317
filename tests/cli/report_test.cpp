/*
 * Pins down the exact texts that formatLine, summaryLine and escapeField produce, since the report
 * lines are split at tabs and any change of wording or order shows. Each test fills a
 * ShrinkResult, wraps it in a FileOutcome and compares whole strings. A RunTally collects outcomes
 * one by one for the summary.
 */
#include "cli/report.h"

#include <gtest/gtest.h>

namespace fotoschlank::cli {
namespace {

// The error is left empty, which makes the outcome a success. The result is taken by value, so a
// test can go on changing its own copy between calls.
FileOutcome withResult(ShrinkResult r)
{
    FileOutcome o;
    o.result = r;
    return o;
}

TEST(Report_FormatLine, OneLinePerKindOfOutcome)
{
    ShrinkResult reencoded;
    reencoded.reencoded = true;
    reencoded.quality = 87;
    reencoded.bytes = 199123;
    reencoded.width = 1024;
    reencoded.height = 768;
    EXPECT_EQ(formatLine("Foto.JPG", withResult(reencoded)), "Foto.JPG\tneu kodiert\t87\t199123\t1024x768");

    // A copy has no quality, so that field holds a dash. The size does too until copiedFrame is
    // set: the width and height of the result are not used for it.
    ShrinkResult copied;
    copied.bytes = 5770;
    EXPECT_EQ(formatLine("klein.jpg", withResult(copied)), "klein.jpg\tkopiert\t-\t5770\t-");
    auto withFrame = withResult(copied);
    withFrame.copiedFrame = PictureSize{227, 149};
    EXPECT_EQ(formatLine("klein.jpg", withFrame), "klein.jpg\tkopiert\t-\t5770\t227x149");

    // A failure has three fields, with the error text in place of quality, bytes and size.
    FileOutcome failed;
    failed.error = "JPEG-Fehler #53";
    EXPECT_EQ(formatLine("x.jpg", failed), "x.jpg\tFehler\tJPEG-Fehler #53");
}

TEST(Report_FormatLine, DecoderWarningsAddASixthFieldOnlyWhenThereAreAny)
{
    ShrinkResult reencoded;
    reencoded.reencoded = true;
    reencoded.quality = 100;
    reencoded.bytes = 1152;
    reencoded.width = 100;
    reencoded.height = 100;
    reencoded.warnings = 1;
    EXPECT_EQ(formatLine("a.jpg", withResult(reencoded)), "a.jpg\tneu kodiert\t100\t1152\t100x100\tWarnungen: 1");
    // With no warnings the line ends after the fifth field, without a trailing tab.
    reencoded.warnings = 0;
    EXPECT_EQ(formatLine("a.jpg", withResult(reencoded)), "a.jpg\tneu kodiert\t100\t1152\t100x100");
}

TEST(Report_FormatLine, DroppedMetadataIsSaidInTheSixthFieldOfCopiesAndReencodedFiles)
{
    ShrinkResult reencoded;
    reencoded.reencoded = true;
    reencoded.quality = 1;
    reencoded.bytes = 1900;
    reencoded.width = 64;
    reencoded.height = 43;
    reencoded.metadataDropped = true;
    EXPECT_EQ(formatLine("a.jpg", withResult(reencoded)),
              "a.jpg\tneu kodiert\t1\t1900\t64x43\tMetadaten weggelassen (kein Platz)");
    // Several remarks share the sixth field, separated by a semicolon and a space, so the number
    // of tabs stays the same.
    reencoded.warnings = 2;
    EXPECT_EQ(formatLine("a.jpg", withResult(reencoded)),
              "a.jpg\tneu kodiert\t1\t1900\t64x43\tWarnungen: 2; Metadaten weggelassen (kein Platz)");

    ShrinkResult copied;
    copied.bytes = 5000;
    copied.warnings = 1;  // an Exif that could not be read
    FileOutcome outcome = withResult(copied);
    outcome.copiedFrame = PictureSize{300, 450};
    EXPECT_EQ(formatLine("b.jpg", outcome), "b.jpg\tkopiert\t-\t5000\t300x450\tWarnungen: 1");
}

TEST(Report_FormatLine, AMissedTargetIsMarkedInTheSixthFieldBeforeTheWarnings)
{
    ShrinkResult missed;
    missed.reencoded = true;
    missed.quality = 1;
    missed.bytes = 40213;
    missed.width = 1800;
    missed.height = 1200;
    missed.aboveTarget = true;
    EXPECT_EQ(formatLine("a.jpg", withResult(missed)), "a.jpg\tneu kodiert\t1\t40213\t1800x1200\tüber der Zielgröße");
    missed.warnings = 2;
    EXPECT_EQ(formatLine("a.jpg", withResult(missed)),
              "a.jpg\tneu kodiert\t1\t40213\t1800x1200\tüber der Zielgröße; Warnungen: 2");
    // With all three remarks set the order is fixed: missed target, warnings, dropped metadata.
    missed.metadataDropped = true;
    EXPECT_EQ(formatLine("a.jpg", withResult(missed)),
              "a.jpg\tneu kodiert\t1\t40213\t1800x1200\tüber der Zielgröße; Warnungen: 2; Metadaten weggelassen (kein "
              "Platz)");
}

TEST(Report_Summary, CountsEachKindOfOutcomeAndTheMissedTargets)
{
    ShrinkResult met;
    met.reencoded = true;
    ShrinkResult missed = met;
    missed.aboveTarget = true;
    FileOutcome failed;
    failed.error = "JPEG-Fehler #53";

    // The sizes are set after missed was copied from met, so each has its own.
    met.bytes = 190'000;
    missed.bytes = 250'000;
    ShrinkResult copied;
    copied.bytes = 110'001;

    RunTally tally;
    EXPECT_EQ(summaryLine(tally),
              "0 Dateien: 0 neu kodiert (0 über der Zielgröße), 0 kopiert, 0 Fehler; Ausgaben zusammen 0,0 MB");
    // The total is rounded up to the next tenth of a million bytes: 110 001 bytes are 0.110001 MB
    // and show as 0,2. One file also switches the text from "Dateien" to "Datei".
    tally.add(withResult(copied));
    EXPECT_EQ(summaryLine(tally),
              "1 Datei: 0 neu kodiert (0 über der Zielgröße), 1 kopiert, 0 Fehler; Ausgaben zusammen 0,2 MB");
    for (const FileOutcome& o : {withResult(met), withResult(missed), withResult(missed), failed})
        tally.add(o);
    // 110 001 + 190 000 + 2 x 250 000 bytes, the failed file none.
    EXPECT_EQ(tally.outputBytes, 800'001u);
    // A missed target counts as re-encoded as well: one met and two missed give 3, with 2 in the
    // brackets. With the copy and the failure that makes 5 files. The 800 001 bytes round up to
    // 0,9, where ordinary rounding would give 0,8.
    EXPECT_EQ(summaryLine(tally),
              "5 Dateien: 3 neu kodiert (2 über der Zielgröße), 1 kopiert, 1 Fehler; Ausgaben zusammen 0,9 MB");
    // The second argument adds the folders that were not processed; they do not change the number
    // of files or errors.
    EXPECT_EQ(summaryLine(tally, 2), "5 Dateien: 3 neu kodiert (2 über der Zielgröße), 1 kopiert, 1 Fehler, 2 Ordner "
                                     "nicht bearbeitet; Ausgaben zusammen 0,9 MB");
}

TEST(Report_FormatLine, OnlyAnErrorIsAFailure)
{
    FileOutcome failed;
    failed.error = "Dateizugriff verweigert";
    EXPECT_TRUE(failed.failed());
    EXPECT_FALSE(withResult(ShrinkResult{}).failed());
}

// A raw tab in a name would shift the fields and a newline would split the line, so both become a
// backslash and a letter. Backslashes are doubled, in the error text too, so that a real one
// cannot be mistaken for such an escape.
TEST(Report_FormatLine, NamesWithTabsOrNewlinesStayOnOneLine)
{
    FileOutcome failed;
    failed.error = "Datei \"a\\b\" kann nicht erstellt werden.";
    EXPECT_EQ(formatLine("a\tb\nc.jpg", failed), "a\\tb\\nc.jpg\tFehler\tDatei \"a\\\\b\" kann nicht erstellt werden.");
    EXPECT_EQ(escapeField("Ä\r"), "Ä\\r");
}

}  // namespace
}  // namespace fotoschlank::cli
