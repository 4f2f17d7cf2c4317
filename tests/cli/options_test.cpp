/*
 * Feeds argument lists to parseArguments and compares the kind of result, the values read and the
 * German error texts. Since the parser gets its arguments and the default number of jobs as
 * parameters, no program is started and the machine's core count plays no part. The help text is
 * checked as plain text for its size and for the names it must mention.
 */
#include "cli/options.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace fotoschlank::cli {
namespace {

using Kind = ParsedArguments::Kind;

// The arguments come without the program's name; the 4 stands in for the number of cores.
ParsedArguments parse(std::vector<std::string_view> args, unsigned defaultJobs = 4)
{
    return parseArguments(args, defaultJobs);
}

TEST(Options_Parse, DefaultsAreThoseOfTheWindow)
{
    // Only the folder is given, so all other values are defaults, the jobs being the 4 handed in
    // by the helper.
    const auto parsed = parse({"/tmp/fotos"});
    ASSERT_EQ(parsed.kind, Kind::Run);
    EXPECT_EQ(parsed.options.pixelLimit, 1024);
    EXPECT_EQ(parsed.options.sizeTargetKb, 200);
    EXPECT_EQ(parsed.options.jobs, 4u);
    EXPECT_EQ(parsed.options.metadata, MetadataMode::None);
    EXPECT_EQ(parsed.options.folder, "/tmp/fotos");
}

TEST(Options_Parse, MetadataModesByTheirGermanWords)
{
    // Covers both spellings, with a blank and with an equals sign, and an option given twice.
    const struct {
        std::vector<std::string_view> args;
        MetadataMode mode;
    } cases[] = {
        {{"--metadaten", "keine", "d"}, MetadataMode::None},
        {{"--metadaten", "datum", "d"}, MetadataMode::DateAndCamera},
        {{"--metadaten=ohne-gps", "d"}, MetadataMode::WithoutLocation},
        {{"--metadaten=datum", "--metadaten", "keine", "d"}, MetadataMode::None},  // the last one counts
    };
    for (const auto& c : cases) {
        const auto parsed = parse(c.args);
        ASSERT_EQ(parsed.kind, Kind::Run) << parsed.error;
        EXPECT_EQ(parsed.options.metadata, c.mode);
    }
    // An unknown word is repeated in the message next to the allowed ones, while a missing word
    // has a message of its own.
    EXPECT_EQ(parse({"--metadaten", "alles", "d"}).error,
              "--metadaten erwartet keine, datum oder ohne-gps, nicht \"alles\"");
    EXPECT_EQ(parse({"d", "--metadaten"}).error, "zu --metadaten fehlt der Modus");
}

TEST(Options_Parse, UnknownCoreCountMeansOneJob)
{
    // A core count of 0 means that it is not known; taken as it is, it would leave no worker.
    EXPECT_EQ(parse({"x"}, 0).options.jobs, 1u);
}

TEST(Options_Parse, ReadsValuesInBothSpellingsAndAnyOrder)
{
    // The folder may stand between the options; what belongs to an option is settled by its place
    // or its equals sign.
    const auto parsed = parse({"--kb=150", "Ordner", "--pixel", "800", "--jobs", "3"});
    ASSERT_EQ(parsed.kind, Kind::Run) << parsed.error;
    EXPECT_EQ(parsed.options.pixelLimit, 800);
    EXPECT_EQ(parsed.options.sizeTargetKb, 150);
    EXPECT_EQ(parsed.options.jobs, 3u);
    EXPECT_EQ(parsed.options.folder, "Ordner");
}

TEST(Options_Parse, LimitsOfTheNumbers)
{
    EXPECT_EQ(parse({"--pixel", "1", "d"}).options.pixelLimit, 1);
    EXPECT_EQ(parse({"--kb", "1", "d"}).options.sizeTargetKb, 1);
    EXPECT_EQ(parse({"--jobs", "1", "d"}).options.jobs, 1u);
    // Leading zeros are allowed and do not make the number octal.
    EXPECT_EQ(parse({"--pixel", "007", "d"}).options.pixelLimit, 7);
    // 2147483647 is the largest 32-bit signed value. One more has to be refused, since it would
    // not fit and could turn up as a negative target.
    EXPECT_EQ(parse({"--kb", "2147483647", "d"}).options.sizeTargetKb, 2147483647);
    EXPECT_EQ(parse({"--kb", "2147483648", "d"}).kind, Kind::UsageError);
    EXPECT_EQ(parse({"--pixel", "0", "d"}).error, "--pixel erwartet mindestens 1");
    EXPECT_EQ(parse({"--kb=0", "d"}).error, "--kb erwartet mindestens 1");
    EXPECT_EQ(parse({"--jobs", "0", "d"}).error, "--jobs erwartet mindestens 1");
}

TEST(Options_Parse, DoubleDashEndsTheOptions)
{
    // Without the "--" in front this would be an option lacking its value; behind it, even a name
    // that starts with dashes is a folder.
    const auto parsed = parse({"--", "--kb"});
    ASSERT_EQ(parsed.kind, Kind::Run);
    EXPECT_EQ(parsed.options.folder, "--kb");
}

TEST(Options_Parse, HelpWinsOverEverythingElse)
{
    EXPECT_EQ(parse({"-h"}).kind, Kind::Help);
    // The two folders after "--help" would be an error on their own, but reading stops at the
    // request for help.
    EXPECT_EQ(parse({"--pixel", "5", "--help", "x", "y"}).kind, Kind::Help);
    EXPECT_EQ(parse({"--version"}).kind, Kind::Version);
    // The bad number stands first and ends the reading before "--version" is reached.
    EXPECT_EQ(parse({"--kb", "abc", "--version"}).kind, Kind::UsageError) << "options are read in order";
    EXPECT_EQ(parse({"--", "--version"}).options.folder, "--version");
}

// Characters, not bytes: "ä" takes one column.
std::size_t columns(std::string_view line)
{
    // In UTF-8 the bytes after the first one of a character have the form 10xxxxxx and are left
    // out. "ä" is C3 A4: C3 & C0 is C0 and counts, A4 & C0 is 80 and does not.
    return static_cast<std::size_t>(
        std::count_if(line.begin(), line.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

TEST(Options_Help, FitsOneTerminalScreenAndNamesTheManualPage)
{
    const std::string_view help = helpText();
    ASSERT_FALSE(help.empty());
    // The loop below depends on this newline: without it find would return npos, npos + 1 wraps to
    // 0, and the splitting would start over for ever.
    ASSERT_EQ(help.back(), '\n');
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < help.size();) {
        const std::size_t end = help.find('\n', start);
        lines.push_back(help.substr(start, end - start));
        start = end + 1;
    }
    // 80 x 24 with the next prompt on the last line.
    EXPECT_LE(lines.size(), 23u) << help;
    // Measured in columns, because a German line with umlauts has more bytes than characters and
    // could be refused although it fits.
    for (const std::string_view line : lines)
        EXPECT_LE(columns(line), 80u) << line;
    EXPECT_NE(help.find("man fotoschlank-batch"), std::string_view::npos);
    // Every option is named.
    for (const char* option : {"--pixel", "--kb", "--jobs", "--metadaten", "--unterordner", "--help", "--version"})
        EXPECT_NE(help.find(option), std::string_view::npos) << option;
}

TEST(Options_Parse, UsageErrors)
{
    // Numbers must consist of decimal digits alone: signs, blanks, "$" and "0x" prefixes and
    // fractions are refused rather than read in part. "000" is a proper number but means 0 and so
    // falls below the minimum of 1. Option names and metadata words must match exactly, capitals
    // included.
    const std::vector<std::vector<std::string_view>> cases = {
        {},                  // no folder
        {"--pixel", "800"},  // no folder
        {"a", "b"},          // two folders
        {""},                // empty folder name
        {"--fast", "a"},     // unknown option
        {"-j", "2", "a"},    // no short forms
        {"a", "--pixel"},    // value missing
        {"--pixel", "abc", "a"},
        {"--pixel", "-5", "a"},  // no sign
        {"--pixel", "+5", "a"},
        {"--pixel", " 800", "a"},  // no blanks
        {"--pixel", "800 ", "a"},
        {"--kb", "$C8", "a"},  // no hexadecimal
        {"--kb", "0x10", "a"},
        {"--kb", "1.5", "a"},
        {"--kb=", "a"},
        {"--jobs", "0", "a"},
        {"--jobs", "-1", "a"},
        {"--pixel", "0", "a"},  // below 1: nothing could be made
        {"--pixel=0", "a"},
        {"--pixel", "000", "a"},
        {"--kb", "0", "a"},
        {"--kb=0", "a"},
        {"--pixels", "800", "a"},       // near miss of a name
        {"--metadaten", "Datum", "a"},  // the words as they are
        {"--metadaten", "ohne_gps", "a"},
        {"--metadaten=", "a"},
    };
    for (const auto& args : cases) {
        const auto parsed = parse(args);
        std::string joined;
        for (auto a : args)
            joined.append("[").append(a).append("]");
        EXPECT_EQ(parsed.kind, Kind::UsageError) << joined;
        // Each refusal must also give a reason, or the user would learn only that something was
        // wrong.
        EXPECT_FALSE(parsed.error.empty()) << joined;
    }
}

}  // namespace
}  // namespace fotoschlank::cli
