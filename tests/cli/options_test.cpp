#include "cli/options.h"

#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace fotoschlank::cli {
namespace {

using Kind = ParsedArguments::Kind;

ParsedArguments parse(std::vector<std::string_view> args, unsigned defaultJobs = 4)
{
    return parseArguments(args, defaultJobs);
}

TEST(Options_Parse, DefaultsAreThoseOfTheWindow)
{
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
    EXPECT_EQ(parse({"--metadaten", "alles", "d"}).error,
              "--metadaten erwartet keine, datum oder ohne-gps, nicht \"alles\"");
    EXPECT_EQ(parse({"d", "--metadaten"}).error, "zu --metadaten fehlt der Modus");
}

TEST(Options_Parse, UnknownCoreCountMeansOneJob)
{
    EXPECT_EQ(parse({"x"}, 0).options.jobs, 1u);
}

TEST(Options_Parse, ReadsValuesInBothSpellingsAndAnyOrder)
{
    const auto parsed = parse({"--kb=150", "Ordner", "--pixel", "800", "--jobs", "3"});
    ASSERT_EQ(parsed.kind, Kind::Run) << parsed.error;
    EXPECT_EQ(parsed.options.pixelLimit, 800);
    EXPECT_EQ(parsed.options.sizeTargetKb, 150);
    EXPECT_EQ(parsed.options.jobs, 3u);
    EXPECT_EQ(parsed.options.folder, "Ordner");
}

TEST(Options_Parse, LimitsOfTheNumbers)
{
    EXPECT_EQ(parse({"--pixel", "0", "d"}).options.pixelLimit, 0);
    EXPECT_EQ(parse({"--pixel", "007", "d"}).options.pixelLimit, 7);
    EXPECT_EQ(parse({"--kb", "2147483647", "d"}).options.sizeTargetKb, 2147483647);
    EXPECT_EQ(parse({"--kb", "2147483648", "d"}).kind, Kind::UsageError);
}

TEST(Options_Parse, DoubleDashEndsTheOptions)
{
    const auto parsed = parse({"--", "--kb"});
    ASSERT_EQ(parsed.kind, Kind::Run);
    EXPECT_EQ(parsed.options.folder, "--kb");
}

TEST(Options_Parse, HelpWinsOverEverythingElse)
{
    EXPECT_EQ(parse({"-h"}).kind, Kind::Help);
    EXPECT_EQ(parse({"--pixel", "5", "--help", "x", "y"}).kind, Kind::Help);
    EXPECT_EQ(parse({"--version"}).kind, Kind::Version);
    EXPECT_EQ(parse({"--kb", "abc", "--version"}).kind, Kind::UsageError) << "options are read in order";
    EXPECT_EQ(parse({"--", "--version"}).options.folder, "--version");
}

TEST(Options_Parse, UsageErrors)
{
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
        EXPECT_FALSE(parsed.error.empty()) << joined;
    }
}

}  // namespace
}  // namespace fotoschlank::cli
