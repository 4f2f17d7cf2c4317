// The window program's command line: what opens a window with which folder,
// what prints help or the version, and what is a usage error.
#include "ui/command_line.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace fotoschlank {
namespace {

using Kind = WindowCommandLine::Kind;

// One command line and the result expected for it. For Help and Version, folderOrError is not
// compared and stays empty.
struct Case {
    std::vector<std::string_view> args;
    Kind kind;
    std::string folderOrError;  // the folder for Run ("<none>" for none), the message for UsageError
};

class WindowCommandLine_Parse : public testing::TestWithParam<Case> {};

TEST_P(WindowCommandLine_Parse, ReadsTheArguments)
{
    const Case& c = GetParam();
    const WindowCommandLine line = parseWindowArguments(c.args);
    // Stops here when the kind is wrong, as the comparison below would then look at the wrong
    // field; the parser's own message is printed as a hint.
    ASSERT_EQ(line.kind, c.kind) << line.error;
    if (c.kind == Kind::Run) {
        EXPECT_EQ(line.folder.value_or("<none>"), c.folderOrError);
    } else if (c.kind == Kind::UsageError) {
        EXPECT_EQ(line.error, c.folderOrError);
    }
}

// Among the rules held here: --help counts even after a folder, a lone "-" is an unknown option
// and not a folder, and "--" itself is no folder unless it follows another "--". In the row "--",
// "a", "-b" the complaint is about a second folder, not an unknown option.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowCommandLine_Parse,
    testing::Values(Case{{}, Kind::Run, "<none>"}, Case{{"Urlaub 2024"}, Kind::Run, "Urlaub 2024"},
                    Case{{"--help"}, Kind::Help, ""}, Case{{"-h"}, Kind::Help, ""},
                    Case{{"Urlaub", "--help"}, Kind::Help, ""}, Case{{"--version"}, Kind::Version, ""},
                    Case{{"--hilfe"}, Kind::UsageError, "unbekannte Option \"--hilfe\""},
                    Case{{"-x", "Urlaub"}, Kind::UsageError, "unbekannte Option \"-x\""},
                    Case{{"-"}, Kind::UsageError, "unbekannte Option \"-\""},
                    Case{{"-style", "fusion"}, Kind::UsageError, "unbekannte Option \"-style\""},
                    Case{{"--help=1"}, Kind::UsageError, "unbekannte Option \"--help=1\""},
                    Case{{"a", "b"}, Kind::UsageError, "mehr als ein Ordner angegeben: \"b\""},
                    // After "--" everything is a folder, options and "--" included.
                    Case{{"--", "--help"}, Kind::Run, "--help"}, Case{{"--", "-"}, Kind::Run, "-"},
                    Case{{"--", "--"}, Kind::Run, "--"}, Case{{"Urlaub", "--"}, Kind::Run, "Urlaub"},
                    Case{{"--", "a", "-b"}, Kind::UsageError, "mehr als ein Ordner angegeben: \"-b\""},
                    Case{{""}, Kind::Run, ""}));  // an empty folder name: the window says so

TEST(WindowCommandLine_Texts, HelpAndUsageNameTheProgramAndItsOptions)
{
    const std::string_view help = windowHelpText();
    EXPECT_TRUE(help.starts_with("Aufruf: Fotoschlank [ORDNER]\n"));
    // The two blanks after "--" matter: a search for the dashes alone would already succeed on
    // "--help".
    for (const std::string_view option : {"--help", "--version", "--  "})
        EXPECT_NE(help.find(option), std::string_view::npos) << option;
    EXPECT_TRUE(help.ends_with('\n'));
    EXPECT_TRUE(windowUsageLine().starts_with("Aufruf: Fotoschlank "));
    EXPECT_TRUE(windowUsageLine().ends_with("[ORDNER]\n"));
}

TEST(WindowCommandLine_Texts, VersionIsTheProjectVersion)
{
    // The expected text is built from the project's version constant, so a new version needs no
    // change here. The std::string makes the + a concatenation.
    EXPECT_EQ(windowVersionText(), std::string("Fotoschlank ") + FOTOSCHLANK_PROJECT_VERSION + "\n");
}

}  // namespace
}  // namespace fotoschlank
