// The trash unit on private homes: where an entry goes, what its info file
// says, and that an entry the trash cannot take stays where it was.
#include "platform/trash.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace fotoschlank {
namespace {

using platform::moveToTrash;
using platform::TrashError;

namespace fs = std::filesystem;
using test::TempFolder;

// Drives moveToTrash against real files below a temporary folder and then reads back what landed
// in the trash's files and info folders. The fixture points HOME into that folder, unsets
// XDG_DATA_HOME and makes an empty working folder current, so a path resolved the wrong way leaves
// a trace there. Tests build entries with photo or writeFile, move them and compare names, bytes
// and info text. The environment, the current folder and the thread's capabilities outlive a
// single test, so guards and TearDown put them back.
std::string readFile(const fs::path& file)
{
    // A file that cannot be opened reads as an empty string, so comparing with non-empty text also
    // proves that the file exists.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// An entry stands at `path` (a link counts as itself, whatever it leads to).
bool inTrash(const fs::path& path)
{
    return fs::exists(fs::symlink_status(path));
}

void writeFile(const fs::path& file, const std::string& bytes)
{
    // Missing parents are created first because an ofstream creates only the file itself. An
    // existing file is replaced.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Sets an environment variable for one test and restores it afterwards.
class ScopedVariable {
public:
    // Only the pointer to the name is kept, so the name must outlive the object; the callers pass
    // literals. A null value unsets the variable for the object's lifetime.
    ScopedVariable(const char* name, const char* value) : name_(name)
    {
        // The old value is copied before the change, since setenv and unsetenv may invalidate the
        // pointer that getenv returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    // Empty means the variable was not set before, which differs from being set to an empty
    // string; the destructor unsets it in the first case and restores it in the second.
    std::optional<std::string> old_;
};

// Root passes every permission check. For the read-only cases this drops
// that power from the calling thread while it lives, so that a read-only
// folder refuses root as it refuses anybody; for other users it does nothing.
class WithoutPermissionOverride {
public:
    WithoutPermissionOverride()
    {
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        // Version 3 of the capability interface spreads the bits over two 32-bit words. Both bits
        // dropped here, numbers 1 and 2, are in the first word, so the second passes unchanged.
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        // Only the effective set shrinks. The permitted set keeps both bits, and that is what lets
        // the destructor raise them again.
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        // Stays false when either call fails, and then the destructor leaves the capabilities
        // alone.
        active_ = ::syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~WithoutPermissionOverride()
    {
        if (active_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

private:
    // Process id 0 addresses the calling thread, so the guard must be destroyed on the thread that
    // created it.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};

// A home with a photo folder and nothing else (no ~/.local/share), and a
// working folder of its own that must stay empty.
class TrashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(home());
        fs::create_directories(work());
        // Saved before the switch, so TearDown can return to the folder the test program was in.
        previous_ = fs::current_path();
        fs::current_path(work());
    }

    // Runs before the members are destroyed, so the process has left work() by the time root_
    // goes.
    void TearDown() override { fs::current_path(previous_); }

    fs::path home() const { return root_.path() / "home"; }
    fs::path work() const { return root_.path() / "work"; }
    fs::path homeTrash() const { return home() / ".local/share/Trash"; }

    fs::path photo(const std::string& name, const std::string& bytes = "JPEG-Bytes")
    {
        const fs::path file = home() / "Bilder" / name;
        writeFile(file, bytes);
        return file;
    }

    void expectWorkingFolderEmpty() const { EXPECT_TRUE(fs::is_empty(work())) << "something landed in " << work(); }

    // Must stay the first member: homeVariable_ builds its value from root_.path(), and members
    // are initialised in order of declaration.
    TempFolder root_;
    // The temporary string may die after this line, because setenv copies the value.
    ScopedVariable homeVariable_{"HOME", root_.path().string().append("/home").c_str()};
    ScopedVariable dataVariable_{"XDG_DATA_HOME", nullptr};
    fs::path previous_;
};

TEST_F(TrashTest, HomeWithoutLocalShareGetsItsTrashCreated)
{
    const fs::path file = photo("a.jpg");
    moveToTrash(file.string());
    const fs::path moved = homeTrash() / "files/a.jpg";

    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(readFile(moved), "JPEG-Bytes");
    const std::string info = readFile(homeTrash() / "info/a.jpg.trashinfo");
    // regex_match has to cover the whole text, so an extra line or a missing final newline fails.
    // The date is checked for its shape only.
    const std::regex expected("\\[Trash Info\\]\nPath=" + file.string() +
                              "\nDeletionDate=[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\n");
    EXPECT_TRUE(std::regex_match(info, expected)) << info;
    // Compares for equality with 0700, so a single group or other bit is enough to fail.
    for (const fs::path& folder : {homeTrash(), homeTrash() / "files", homeTrash() / "info"})
        EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all) << folder;
    expectWorkingFolderEmpty();
}

TEST_F(TrashTest, DataHomeFromTheEnvironmentUnlessRelative)
{
    // Not created here, so the first move also has to create the data folder itself.
    const fs::path data = root_.path() / "data";
    {
        const ScopedVariable absolute("XDG_DATA_HOME", data.c_str());
        moveToTrash(photo("a.jpg").string());
        EXPECT_TRUE(inTrash(data / "Trash/files/a.jpg"));
    }
    {
        // A relative $XDG_DATA_HOME is no setting at all, and never means the working folder.
        const ScopedVariable relative("XDG_DATA_HOME", "data");
        moveToTrash(photo("b.jpg").string());
        EXPECT_TRUE(inTrash(homeTrash() / "files/b.jpg"));
    }
    // Had the relative value been used as it is, data/Trash would now stand in the working folder.
    expectWorkingFolderEmpty();
}

TEST_F(TrashTest, TakenNamesGetANumberAndEachItsOwnInfo)
{
    const fs::path first = photo("a.jpg", "erste");
    const fs::path second = home() / "Urlaub/a.jpg";
    writeFile(second, "zweite");
    const fs::path third = home() / "Noch einer/a.jpg";
    writeFile(third, "dritte");
    writeFile(homeTrash() / "files/a.3.jpg", "verwaist");  // no info file: still taken
    const fs::path noExtension = photo("LIESMICH");

    moveToTrash(first.string());
    EXPECT_TRUE(inTrash(homeTrash() / "files/a.jpg"));
    moveToTrash(second.string());
    EXPECT_TRUE(inTrash(homeTrash() / "files/a.2.jpg"));
    moveToTrash(third.string());
    // The number goes before the extension and counts up from 2: a.jpg and a.2.jpg are taken by
    // the moves above and a.3.jpg by the orphan, which leaves a.4.jpg.
    EXPECT_TRUE(inTrash(homeTrash() / "files/a.4.jpg"));
    writeFile(home() / "Bilder/LIESMICH.txt", "");
    const fs::path again = home() / "Urlaub/LIESMICH";
    writeFile(again, "");
    moveToTrash(noExtension.string());
    EXPECT_TRUE(inTrash(homeTrash() / "files/LIESMICH"));
    moveToTrash(again.string());
    // Without an extension the number goes at the end.
    EXPECT_TRUE(inTrash(homeTrash() / "files/LIESMICH.2"));

    EXPECT_EQ(readFile(homeTrash() / "files/a.jpg"), "erste");
    EXPECT_EQ(readFile(homeTrash() / "files/a.2.jpg"), "zweite");
    EXPECT_EQ(readFile(homeTrash() / "files/a.3.jpg"), "verwaist");
    EXPECT_EQ(readFile(homeTrash() / "files/a.4.jpg"), "dritte");
    // The info file is named after the entry in the trash, but its Path is where the entry came
    // from.
    EXPECT_NE(readFile(homeTrash() / "info/a.2.jpg.trashinfo").find("Path=" + second.string() + "\n"),
              std::string::npos);
    EXPECT_NE(readFile(homeTrash() / "info/a.4.jpg.trashinfo").find("/Noch%20einer/a.jpg\n"), std::string::npos);
    // Passing over the orphan's name must not leave an info file for it.
    EXPECT_FALSE(fs::exists(homeTrash() / "info/a.3.jpg.trashinfo"));
}

TEST_F(TrashTest, PathIsUrlEncodedByteForByte)
{
    struct Case {
        std::string name;
        std::string encoded;
    };
    // In UTF-8 the umlaut is the two bytes C3 A4, giving %C3%A4. The lone byte FC is not valid
    // UTF-8 and still becomes %FC, while tilde, underscore, hyphen and dot stay as they are.
    for (const Case& c : {Case{"Mein Foto ä%#.jpg", "Mein%20Foto%20%C3%A4%25%23.jpg"},
                          Case{"M\xfcnchen.jpg", "M%FCnchen.jpg"}, Case{"a~b_c-d.e", "a~b_c-d.e"}}) {
        const fs::path file = photo(c.name);
        moveToTrash(file.string());
        // Only the Path value is encoded; the names in files and info keep their raw bytes.
        EXPECT_TRUE(inTrash(homeTrash() / "files" / c.name));
        const std::string info = readFile(homeTrash() / "info" / (c.name + ".trashinfo"));
        EXPECT_NE(info.find("\nPath=" + home().string() + "/Bilder/" + c.encoded + "\n"), std::string::npos) << info;
    }
}

TEST_F(TrashTest, FoldersAndLinksMoveThemselves)
{
    writeFile(home() / "Bilder/Urlaub/x.jpg", "x");
    const fs::path target = photo("ziel.jpg");
    const fs::path link = home() / "Bilder/verweis.jpg";
    fs::create_symlink(target, link);

    moveToTrash((home() / "Bilder/Urlaub").string());
    EXPECT_TRUE(inTrash(homeTrash() / "files/Urlaub"));
    EXPECT_EQ(readFile(homeTrash() / "files/Urlaub/x.jpg"), "x");
    moveToTrash(link.string());
    EXPECT_TRUE(fs::is_symlink(homeTrash() / "files/verweis.jpg"));
    // Moving the link must leave its target in place with its content.
    EXPECT_EQ(readFile(target), "JPEG-Bytes");
}

// Each way the trash can be unable to take a file: an error, and the file
// stays where and as it was, with no trace in the trash or the working folder.
TEST_F(TrashTest, RefusedEntriesStayWhereTheyAre)
{
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas capture nothing and get both folders as
        // arguments.
        void (*prepare)(const fs::path& home, const fs::path& trash);
    };
    const Case cases[] = {
        {"read-only info folder",
         [](const fs::path&, const fs::path& trash) {
             fs::create_directories(trash / "files");
             fs::create_directories(trash / "info");
             // Read and execute without write: the folder can be listed and entered, but no entry
             // can be created in it.
             fs::permissions(trash / "info", fs::perms::owner_read | fs::perms::owner_exec);
         }},
        {"read-only files folder",
         [](const fs::path&, const fs::path& trash) {
             fs::create_directories(trash / "files");
             fs::create_directories(trash / "info");
             // The info folder stays writable here, so an info file left over from the failed move
             // would show in the emptiness check below.
             fs::permissions(trash / "files", fs::perms::owner_read | fs::perms::owner_exec);
         }},
        {"read-only home", [](const fs::path& home, const fs::path&) { ::chmod(home.c_str(), 0500); }},
        {"info is a file",
         [](const fs::path&, const fs::path& trash) {
             fs::create_directories(trash / "files");
             writeFile(trash / "info", "kein Ordner");
         }},
        {".local is a file", [](const fs::path& home, const fs::path&) { writeFile(home / ".local", ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round starts without a trash. In the read-only home case this means .local would
        // have to be created, which mode 0500 forbids.
        fs::remove_all(home() / ".local");
        // The content is the case's own text, so the later comparison cannot be met by the file of
        // an earlier round.
        const fs::path file = photo("a.jpg", c.what);
        c.prepare(home(), homeTrash());
        try {
            // Lives only inside the try block, so the capabilities are back before the handler and
            // the clean-up run.
            const WithoutPermissionOverride asAnyUser;
            moveToTrash(file.string());
            // Records the failure without leaving the test, so the permissions below are still
            // restored.
            ADD_FAILURE() << "no error";
        } catch (const TrashError& e) {
            EXPECT_NE(std::string(e.what()), "");
        }
        ::chmod(home().c_str(), 0700);
        for (const char* sub : {"files", "info"}) {
            // Skips a folder that was never created and the case where info is a plain file.
            if (fs::is_directory(homeTrash() / sub))
                fs::permissions(homeTrash() / sub, fs::perms::owner_all);
        }
        EXPECT_EQ(readFile(file), c.what);
        // is_empty throws for a missing path, and some cases end without this folder.
        if (fs::is_directory(homeTrash() / "files")) {
            EXPECT_TRUE(fs::is_empty(homeTrash() / "files"));
        }
        if (fs::is_directory(homeTrash() / "info")) {
            EXPECT_TRUE(fs::is_empty(homeTrash() / "info"));
        }
        expectWorkingFolderEmpty();
    }
}

TEST_F(TrashTest, MissingEntryIsAnError)
{
    EXPECT_THROW(moveToTrash((home() / "gibt-es-nicht.jpg").string()), TrashError);
    // A missing entry must be refused without creating a trash on the way.
    EXPECT_FALSE(fs::exists(homeTrash()));
}

}  // namespace
}  // namespace fotoschlank
