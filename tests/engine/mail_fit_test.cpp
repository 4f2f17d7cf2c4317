// The sizes against an e-mail: the most a run's outputs can take, how many
// messages of 25 MB its outputs need, and the texts with German numbers.
#include "engine/mail_fit.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace fotoschlank {
namespace {

// Decimal megabytes, not 1024 x 1024.
constexpr std::uint64_t MB = 1'000'000;

TEST(MailFit, TheLimitsHoldWithBase64AndItsLineBreaks)
{
    // 4 characters for every 3 bytes, 2 more after every 76 characters.
    const std::uint64_t encoded = (kMailFileBytes + 2) / 3 * 4;
    // With 18,000,000 bytes the text has 24,000,000 characters and 315,789 full lines, so 631,578
    // more for the breaks: 24,631,578 in all, below 25,000,000.
    EXPECT_LT(encoded + encoded / 76 * 2, kMailLimitBytes);
    EXPECT_EQ(kMailLimitBytes, 25 * MB);
    EXPECT_EQ(kMailFileBytes, 18 * MB);
}

// A JPEG counts with the smaller of its size and the target, a HEIC with the target whatever its
// size. The mixed case adds 150,000 + 200,000 + 200,000 + 1 = 550,001.
TEST(MailFit, MostOutputBytes)
{
    const std::int64_t target = 200'000;
    struct Case {
        const char* what;
        // The second value of each entry is true for a HEIC.
        std::vector<PhotoFile> photos;
        std::int64_t target;
        // Empty means that there is no upper bound. That is not the same as 0, the bound for no
        // photos at all.
        std::optional<std::uint64_t> most;
    };
    const std::vector<Case> cases = {
        {"none", {}, target, 0},
        {"a JPEG within the target: its size", {{150'000, false}}, target, 150'000},
        {"a JPEG of exactly the target is copied", {{200'000, false}}, target, 200'000},
        {"a larger JPEG: the target", {{5 * MB, false}}, target, 200'000},
        {"a small HEIC is re-encoded all the same", {{90'000, true}}, target, 200'000},
        {"mixed", {{150'000, false}, {5 * MB, false}, {3 * MB, true}, {1, false}}, target, 150'001 + 400'000},
        {"a target of 0 bounds nothing", {{150'000, false}}, 0, std::nullopt},
        {"nor does a negative one", {{150'000, false}}, -5, std::nullopt},
        {"a huge target: every JPEG at its size",
         {{5 * MB, false}, {3 * MB, true}},
         2'147'483'647'000,
         5 * MB + 2'147'483'647'000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mostOutputBytes(c.photos, c.target), c.most) << c.what;
}

// A message takes 18 MB of files. Files above that are counted in tooLarge and take no part in the
// packing, so {18 MB + 1, 100} needs one message, for the 100 bytes.
TEST(MailFit, MailsFor)
{
    struct Case {
        const char* what;
        std::vector<std::uint64_t> files;
        std::size_t mails;
        std::size_t tooLarge;
    };
    // 90 files of 200,000 bytes fill a message, so 206 go as 90 + 90 + 26. In the last case the
    // order matters: taken as listed, 6 + 10 share a message, 8 opens a second and 12 would need a
    // third.
    const std::vector<Case> cases = {
        {"nothing", {}, 0, 0},
        {"one small file", {150'000}, 1, 0},
        {"exactly one message full", {9 * MB, 9 * MB}, 1, 0},
        {"one byte over", {9 * MB, 9 * MB, 1}, 2, 0},
        {"a file as large as a message holds", {18 * MB}, 1, 0},
        {"a file larger than a message holds", {18 * MB + 1, 100}, 1, 1},
        {"only files too large", {20 * MB, 30 * MB}, 0, 2},
        // 41.2 MB of 200 kB files: the total says 3, and whole files need no more here.
        {"many small files", std::vector<std::uint64_t>(206, 200'000), 3, 0},
        // By the total 2 messages, but no two of the three go together.
        {"three files of 10 MB", {10 * MB, 10 * MB, 10 * MB}, 3, 0},
        // The largest first: 12 + 6 and 10 + 8 fill two messages.
        {"packed largest first", {6 * MB, 10 * MB, 8 * MB, 12 * MB}, 2, 0},
    };
    for (const Case& c : cases) {
        const MailCount count = mailsFor(c.files);
        EXPECT_EQ(count.mails, c.mails) << c.what;
        EXPECT_EQ(count.tooLarge, c.tooLarge) << c.what;
    }
}

// Rounded up to the next tenth, so a text never promises less than there is: 100,001 bytes already
// give 0,2. There is no separator for thousands.
TEST(MailFit, MegabytesInGermanRoundedUp)
{
    const std::vector<std::pair<std::uint64_t, std::string>> cases = {
        {0, "0,0 MB"},           {1, "0,1 MB"},         {100'000, "0,1 MB"},
        {100'001, "0,2 MB"},     {1'700'000, "1,7 MB"}, {1'650'000, "1,7 MB"},
        {41'300'000, "41,3 MB"}, {25 * MB, "25,0 MB"},  {1234 * MB, "1234,0 MB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(megabytesText(bytes), text) << bytes;
}

TEST(MailFit, TextBeforeARun)
{
    struct Case {
        std::vector<PhotoFile> photos;
        std::int64_t target;
        std::string text;
    };
    // The three photos have 7,450,000 bytes, shown as 7,5, and can become 200,000 + 200,000 +
    // 150,000 = 550,000, shown as 0,6. With a target of 0 there is no bound, and the second half
    // of the text is left out.
    const std::vector<Case> cases = {
        {{}, 200'000, "Keine Fotos"},
        {{{150'000, false}}, 200'000, "1 Foto, 0,2 MB → höchstens 0,2 MB"},
        {{{4'100'000, false}, {3'200'000, true}, {150'000, false}}, 200'000, "3 Fotos, 7,5 MB → höchstens 0,6 MB"},
        {{{4'100'000, false}, {150'000, false}}, 0, "2 Fotos, 4,3 MB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(photosBeforeRunText(c.photos, c.target), c.text);
}

TEST(MailFit, TextAfterARun)
{
    struct Case {
        std::vector<std::uint64_t> files;
        std::string text;
    };
    // The last case joins both counts: the file of 20 MB is too large, and the two of 10 MB do not
    // fit together, so the rest needs 2 messages.
    const std::vector<Case> cases = {
        {{1'000'000, 700'000}, "Komprimiert: 1,7 MB – passt in eine E-Mail"},
        {{18 * MB}, "Komprimiert: 18,0 MB – passt in eine E-Mail"},
        {{10 * MB, 10 * MB, 10 * MB}, "Komprimiert: 30,0 MB – braucht 3 E-Mails zu je 25 MB"},
        {{20 * MB}, "Komprimiert: 20,0 MB – 1 Datei zu groß für eine E-Mail"},
        {{20 * MB, 30 * MB, 100}, "Komprimiert: 50,1 MB – 2 Dateien zu groß für eine E-Mail, der Rest passt in eine"},
        {{20 * MB, 10 * MB, 10 * MB},
         "Komprimiert: 40,0 MB – 1 Datei zu groß für eine E-Mail, der Rest braucht 2 E-Mails zu je 25 MB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outputsAfterRunText(c.files), c.text);
}

}  // namespace
}  // namespace fotoschlank
