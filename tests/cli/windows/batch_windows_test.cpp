// The built fotoschlank-batch.exe the way Windows users meet it: names in any
// script, paths beyond MAX_PATH, hidden and system files, a photo that
// another program holds, reserved names, and Ctrl+C in the console.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/cli/batch_tool_fixture.h"
#include "tests/cli/tool_runner.h"
#include "tests/support/test_support.h"
#include "tests/support/windows/command_line.h"
#include "tests/support/windows/held_file.h"

namespace fotoschlank::test {
namespace {

namespace fs = std::filesystem;

const std::string kPhoto = "photos/immich_craft-beer.jpg";  // 1.7 MB, re-encoded
const std::string kSmall = "edge/ljt_testorig.jpg";         // 5770 bytes, copied

std::string utf8(const fs::path& path)
{
    return pathText(path);
}

void copyIn(const fs::path& folder, const std::string& testdataFile, const std::string& name)
{
    // The \\?\ form: names that Windows reserves for devices are names too.
    fs::copy_file(kData / testdataFile, fsPath("\\\\?\\" + utf8(folder / fsPath(name))));
}

std::string nameField(const std::string& line)
{
    return line.substr(0, line.find('\t'));
}

// Only the files directly in the folder are read, keyed by name. Subfolders are skipped, so the
// new "Komprimiert" folder does not disturb a comparison before and after a run, while a changed,
// lost or additional file beside the sources does.
std::map<std::string, std::string> sourcesOf(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& name : namesIn(folder)) {
        if (!(attributesOf(folder + "\\" + name) & FILE_ATTRIBUTE_DIRECTORY))
            files[name] = readFile(fsPath("\\\\?\\" + folder + "\\" + name));
    }
    return files;
}

TEST(BatchWindows_Names, EveryScriptReservedNamesAndUtf8Lines)
{
    const TempFolder folder;
    // The four escaped bytes are one character outside the Basic Multilingual Plane, which takes
    // two UTF-16 units in a Windows file name. "con" and "aux" are device names, which Windows has
    // traditionally reserved even with an extension.
    const std::vector<std::string> names = {"Grüße aus Köln.jpg",          "Ελλάδα.jpg", "東京タワー.jpg",
                                            "Urlaub \xF0\x9F\x93\xB7.jpg", "con.jpg",    "aux.jpg"};
    // One photo is large enough to be re-encoded and the others are copied, so both ways of
    // producing an output meet such names.
    for (const auto& name : names)
        copyIn(folder.path(), name == "Grüße aus Köln.jpg" ? kPhoto : kSmall, name);
    const auto before = sourcesOf(utf8(folder.path()));

    const auto result = runProgram(kTool, {utf8(folder.path())});
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    // The report is UTF-8 with "\n" line ends, the names exactly as in the folder.
    EXPECT_EQ(result.out.find('\r'), std::string::npos);
    std::vector<std::string> reported;
    for (const auto& line : linesOf(result.out))
        reported.push_back(nameField(line));
    std::vector<std::string> expected = names;
    // Both lists are sorted because this test is about the names; the order of the report does not
    // matter here.
    std::sort(expected.begin(), expected.end());
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(reported, expected) << result.out;

    std::vector<std::string> outputs;
    for (const auto& name : names)
        outputs.push_back("klein_" + name);
    std::sort(outputs.begin(), outputs.end());
    // Equal lists also mean that no temporary file is left beside the outputs. namesIn has to
    // return its names sorted for this comparison.
    EXPECT_EQ(namesIn(utf8(folder.path() / "Komprimiert")), outputs);
    EXPECT_TRUE(sourcesOf(utf8(folder.path())) == before);
}

TEST(BatchWindows_Names, AFolderBeyondMaxPathIsShrunk)
{
    const TempFolder root;
    std::string folder = utf8(root.path());
    // Each level adds 42 characters (backslash, 40 characters of text, one digit), so eight levels
    // add 336 and pass the 260 of MAX_PATH wherever the temporary folder lies. create_directory
    // makes only the last level, hence one call for each.
    for (int i = 0; i < 8; ++i) {
        folder += "\\Ein Ordner mit einem recht langen Namen " + std::to_string(i);
        ASSERT_TRUE(fs::create_directory(fsPath("\\\\?\\" + folder)));
    }
    ASSERT_GT(folder.size(), 300u);
    copyIn(fsPath(folder), kPhoto, "Bild.jpg");
    copyIn(fsPath(folder), kSmall, "klein.jpg");
    const auto result = runProgram(kTool, {folder});
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(namesIn(folder + "\\Komprimiert"), (std::vector<std::string>{"klein_Bild.jpg", "klein_klein.jpg"}));
}

TEST(BatchWindows_Listing, HiddenAndSystemFilesStayOutDotNamesAreOrdinary)
{
    const TempFolder folder;
    copyIn(folder.path(), kSmall, "versteckt.jpg");
    copyIn(folder.path(), kSmall, "system.jpg");
    copyIn(folder.path(), kSmall, ".punkt.jpg");
    copyIn(folder.path(), kSmall, "sichtbar.jpg");
    // The call replaces the whole attribute set, so each of the two files carries just the one
    // attribute under test.
    ASSERT_TRUE(::SetFileAttributesW((folder.path() / "versteckt.jpg").c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(::SetFileAttributesW((folder.path() / "system.jpg").c_str(), FILE_ATTRIBUTE_SYSTEM));
    const auto result = runProgram(kTool, {utf8(folder.path())});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> reported;
    for (const auto& line : linesOf(result.out))
        reported.push_back(nameField(line));
    // The list is compared unsorted, so it fixes the order as well: the name with the leading dot
    // comes first.
    EXPECT_EQ(reported, (std::vector<std::string>{".punkt.jpg", "sichtbar.jpg"}));
}

TEST(BatchWindows_Sources, APhotoHeldByAnotherProgramFailsAloneAndTheRunGoesOn)
{
    const TempFolder folder;
    // The held photo lies between two others by name, so an output for c.jpg proves that the run
    // went on after the failure.
    copyIn(folder.path(), kSmall, "a.jpg");
    copyIn(folder.path(), kPhoto, "b.jpg");
    copyIn(folder.path(), kSmall, "c.jpg");
    const auto before = sourcesOf(utf8(folder.path()));
    // The holder has write access but lets others read and write. An open that does not itself
    // share writing therefore fails with the sharing violation 32 expected below, while this test
    // can still compare the sources with the file held.
    const HeldFile editor(utf8(folder.path() / "b.jpg"), GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(editor.held());
    const auto result = runProgram(kTool, {utf8(folder.path())});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    const auto lines = linesOf(result.out);
    ASSERT_EQ(lines.size(), 3u) << result.out;
    EXPECT_EQ(lines[1], "b.jpg\tFehler\tE/A-Fehler 32: Die Datei wird von einem anderen Prozess verwendet");
    EXPECT_EQ(namesIn(utf8(folder.path() / "Komprimiert")), (std::vector<std::string>{"klein_a.jpg", "klein_c.jpg"}));
    EXPECT_TRUE(sourcesOf(utf8(folder.path())) == before);
}

// Ctrl+C in the console after the first result line: exit status 130 as
// for SIGINT, no temporary file left, every output whole. (Wine delivers
// neither Ctrl+Break to a process group nor the console's close event: they
// take the same way through the tool's handler, with 130 and 129.)
BOOL WINAPI swallow(DWORD)
{
    // TRUE marks the event as handled, so Windows does not go on to the default handler, which
    // would end the test process.
    return TRUE;  // the test itself goes on
}

TEST(BatchWindows_Console, CtrlCStopsTheRunAndLeavesNoTemporaries)
{
    // Console control events travel within one console; under wine a
    // program has one only on a terminal (tests/wine/in-terminal.sh).
    ASSERT_TRUE(::GetConsoleWindow()) << "no console to press Ctrl+C in";
    const TempFolder folder;
    // Eight large photos give the run enough work to be still busy when its first result line
    // arrives; the check for fewer than 8 lines depends on that.
    for (int i = 0; i < 8; ++i)
        copyIn(folder.path(), kPhoto, "foto" + std::to_string(i) + ".jpg");
    const auto before = sourcesOf(utf8(folder.path()));

    // Ctrl+C goes to every process of the console, this one too.
    ::SetConsoleCtrlHandler(&swallow, TRUE);
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // CreatePipe makes both ends inheritable here. The read end is then taken out again, so that
    // only the write end passes to the tool.
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    ASSERT_TRUE(::CreatePipe(&readEnd, &writeEnd, &inherited, 0));
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    // stderr goes to a file and not to a second pipe: the loops below read only stdout, and a full
    // second pipe would block the tool.
    const TempFolder capture;
    const HANDLE err = ::CreateFileW((capture.path() / "err").c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = err;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    // The string is not const because CreateProcessW may write into the command line buffer it is
    // given.
    std::wstring commandLine = commandLineOf(kTool, {"--jobs", "2", "--pixel", "3000", utf8(folder.path())});
    // Handle inheritance is TRUE for the redirected streams. The flags are 0, so the tool stays in
    // this console and gets the Ctrl+C; a handler function such as swallow is not inherited by a
    // child process.
    ASSERT_TRUE(
        ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process));
    ::CloseHandle(writeEnd);
    ::CloseHandle(err);

    // The test's own write end is closed by now. Otherwise ReadFile would wait forever after the
    // tool has exited, as the pipe would still have a writer.
    std::string out;
    char c = 0;
    DWORD read = 0;
    // Reading single bytes stops exactly at the first newline, so the event is sent as soon as one
    // result is out. The loop also ends when the tool exits without printing a line, which the
    // next check reports.
    while (out.find('\n') == std::string::npos && ::ReadFile(readEnd, &c, 1, &read, nullptr) && read == 1)
        out += c;
    ASSERT_NE(out.find('\n'), std::string::npos) << readFile(capture.path() / "err");
    // Group 0 addresses every process that shares this console.
    EXPECT_TRUE(::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
    char buffer[4096];
    // The rest is read before waiting for the exit, since a tool blocked on a full pipe would
    // never end.
    while (::ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read > 0)
        out.append(buffer, read);
    ::CloseHandle(readEnd);
    ::WaitForSingleObject(process.hProcess, 60000);
    // If the wait above runs out after 60 seconds, the status is STILL_ACTIVE (259), and the check
    // for 130 fails.
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    ::SetConsoleCtrlHandler(&swallow, FALSE);

    EXPECT_EQ(status, 130u);
    EXPECT_LT(linesOf(out).size(), 8u) << "the run went on to its end";
    const std::string errText = readFile(capture.path() / "err");
    EXPECT_NE(errText.find("Abbruch durch Strg+C; unfertige Dateien entfernt"), std::string::npos) << errText;
    const std::string outputs = utf8(folder.path() / "Komprimiert");
    for (const auto& name : namesIn(outputs)) {
        EXPECT_EQ(name.rfind("klein_foto", 0), 0u) << "a temporary was left: " << name;
        // djpeg decodes the whole picture. It reports a JPEG that ends too early as a warning on
        // stderr, so stderr must be empty as well as the exit code 0.
        const auto run = runProgram("djpeg", {"-outfile", utf8(capture.path() / "p"), outputs + "\\" + name});
        EXPECT_TRUE(run.exitCode == 0 && run.err.empty()) << name << ": " << run.err;
    }
    EXPECT_TRUE(sourcesOf(utf8(folder.path())) == before);
}

}  // namespace
}  // namespace fotoschlank::test
