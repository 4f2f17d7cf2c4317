// fotoschlank-batch --unterordner against hostile trees on POSIX systems:
// links to folders, a link where a mirrored output folder would go, a
// subfolder without read permission, and a loop made by a bind mount.
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/cli/batch_tool_fixture.h"
#include "tests/cli/tool_runner.h"

namespace fotoschlank::test {
namespace {

namespace fs = std::filesystem;

const fs::path kPhoto = kData / "edge" / "ljt_testorig.jpg";

// The names stay in the order the report gives them, so a comparison with a list checks the order
// of the lines too. A folder that failed as a whole appears under its own name.
std::vector<std::string> namesOf(const std::string& report)
{
    std::vector<std::string> names;
    for (const auto& line : linesOf(report))
        names.push_back(fields(line)[0]);
    return names;
}

// The parent folders come first because copy_file does not create them; it throws if the file is
// already there.
void put(const fs::path& file)
{
    fs::create_directories(file.parent_path());
    fs::copy_file(kPhoto, file);
}

TEST(TreeSafety, LinksToFoldersAreNotEntered)
{
    const TempFolder top;
    const TempFolder elsewhere;
    put(top.path() / "a.jpg");
    put(elsewhere.path() / "fremd.jpg");
    fs::create_directory_symlink(elsewhere.path(), top.path() / "Verknüpfung");
    // This link leads back to the folder being walked, so following it would list a.jpg again
    // under Schleife and go deeper each time.
    fs::create_directory_symlink(top.path(), top.path() / "Schleife");
    const auto result = runProgram(kTool, {"--unterordner", top.path().string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(namesOf(result.out), std::vector<std::string>{"a.jpg"});
    EXPECT_FALSE(fs::exists(elsewhere.path() / "Komprimiert"));
    EXPECT_FALSE(fs::exists(top.path() / "Komprimiert" / "Verknüpfung"));
}

TEST(TreeSafety, ALinkWhereAMirroredFolderGoesIsNotFollowed)
{
    const TempFolder top;
    const TempFolder elsewhere;
    put(top.path() / "Tag 1" / "b.jpg");
    fs::create_directories(top.path() / "Komprimiert");
    // The link takes the place where the output of "Tag 1" belongs, so writing klein_b.jpg by path
    // would put it into the other folder.
    fs::create_directory_symlink(elsewhere.path(), top.path() / "Komprimiert" / "Tag 1");
    const auto result = runProgram(kTool, {"--unterordner", top.path().string()});
    EXPECT_EQ(result.exitCode, 1);
    const auto out = linesOf(result.out);
    // The one line is for the folder, not for b.jpg: the photo is not tried once its output folder
    // is refused.
    ASSERT_EQ(out.size(), 1u) << result.out;
    EXPECT_EQ(fields(out[0])[0], "Tag 1");
    EXPECT_EQ(fields(out[0])[1], "Fehler");
    EXPECT_TRUE(fs::is_empty(elsewhere.path())) << "written through the link";
}

TEST(TreeSafety, ASubfolderWithoutReadPermissionFailsAlone)
{
    const TempFolder top;
    put(top.path() / "a.jpg");
    put(top.path() / "Gesperrt" / "g.jpg");
    put(top.path() / "Offen" / "o.jpg");
    // The tool runs as a user the permission bits hold: root reads anything.
    std::vector<std::string> args = {kTool, "--unterordner", top.path().string()};
    // As root the test starts the tool through setpriv under another user id. That user must be
    // able to read the photos and create Komprimiert, so the tree is opened first, and Gesperrt is
    // closed only afterwards.
    if (::geteuid() == 0) {
        for (const auto& entry : fs::recursive_directory_iterator(top.path()))
            fs::permissions(entry.path(), fs::perms::all, fs::perm_options::add);
        fs::permissions(top.path(), fs::perms::all, fs::perm_options::add);
        // Opening the tree is not enough: the other user must also pass through each folder above
        // it, up to the root. These are not changed, just checked.
        for (fs::path up = top.path().parent_path(); up != up.root_path(); up = up.parent_path())
            ASSERT_TRUE((fs::status(up).permissions() & fs::perms::others_exec) != fs::perms::none)
                << up << " closed to other users";
        // The options go in front of kTool, since setpriv takes the first word after its own
        // options as the program to run.
        args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups"});
    }
    ::chmod((top.path() / "Gesperrt").c_str(), 0);
    // Without root the list loses its first entry, because runProgram puts the program's name in
    // front of the arguments itself.
    const auto result = ::geteuid() == 0 ? runProgram("/usr/bin/setpriv", args)
                                         : runProgram(kTool, std::vector<std::string>(args.begin() + 1, args.end()));
    ::chmod((top.path() / "Gesperrt").c_str(), 0755);
    // One closed folder makes the exit code 1, yet the photos beside it are still processed.
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(namesOf(result.out), (std::vector<std::string>{"Gesperrt", "Offen/o.jpg", "a.jpg"})) << result.out;
    const auto failed = fields(linesOf(result.out).at(0));
    EXPECT_EQ(failed[1], "Fehler");
    EXPECT_EQ(failed[2], "Der Ordner \"" + (top.path() / "Gesperrt").string() +
                             "\" kann nicht gelesen werden. Zugriff verweigert");
    EXPECT_TRUE(fs::exists(top.path() / "Komprimiert" / "Offen" / "klein_o.jpg"));
    EXPECT_FALSE(fs::exists(top.path() / "Komprimiert" / "Gesperrt"));
}

// A bind mount of the chosen folder inside itself: the same device and inode
// again, so the walk does not go round.
TEST(TreeSafety, ALoopMadeByABindMountEnds)
{
    const TempFolder top;
    put(top.path() / "a.jpg");
    put(top.path() / "Tag 1" / "b.jpg");
    // A bind mount needs an existing folder to be mounted on.
    fs::create_directories(top.path() / "Tag 1" / "Schleife");
    // A mount namespace of its own, where this machine allows one.
    const auto probe = runProgram("/usr/bin/unshare", {"-rm", "true"});
    if (probe.exitCode != 0)
        GTEST_SKIP() << "no mount namespace for a bind mount here: " << probe.err;
    // The shell gets the paths as parameters, $1 the photo folder and $2 the tool, with the word
    // sh before them as $0; spaces in a path therefore need no escaping. Because of exec the tool
    // replaces the shell, and its exit code is the one checked. The mount lives in the namespace
    // of this process and is gone when it ends.
    const std::string script = "mount --bind \"$1\" \"$1/Tag 1/Schleife\" && exec \"$2\" --unterordner \"$1\"";
    const auto result = runProgram("/usr/bin/unshare", {"-rm", "sh", "-c", script, "sh", top.path().string(), kTool});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(namesOf(result.out), (std::vector<std::string>{"Tag 1/b.jpg", "a.jpg"}));
    // Out here Schleife is an empty folder again, but the output was written to the real tree, so
    // a mirrored loop would show.
    EXPECT_FALSE(fs::exists(top.path() / "Komprimiert" / "Tag 1" / "Schleife"));
}

}  // namespace
}  // namespace fotoschlank::test
