// The built fotoschlank-batch against hostile folders and a hostile
// environment: links and special files among the sources, signals, limits, a
// closed stdout. Each case checks that no source changed and that every
// output is whole or absent.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/cli/batch_tool_fixture.h"
#include "tests/cli/tool_runner.h"
#include "tests/engine/jpeg_bombs.h"
#include "tests/support/bindfs_view.h"
#include "tests/support/deep_folder.h"
#include "tests/support/test_support.h"

namespace fotoschlank::test {
namespace {

namespace fs = std::filesystem;

// How the child is set up between fork and exec.
struct Launch {
    std::vector<std::string> args;
    fs::path workingFolder;
    bool removeWorkingFolder = false;  // after entering it
    std::vector<std::pair<int, rlim_t>> limits;
    mode_t umask = 022;
};

Launch launchOf(std::vector<std::string> args)
{
    Launch launch;
    launch.args = std::move(args);
    return launch;
}

// A running tool with its stdout on a pipe and its stderr in a file.
class RunningTool {
public:
    explicit RunningTool(const Launch& launch)
    {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        std::vector<char*> argv{const_cast<char*>(kTool.c_str())};
        for (const auto& a : launch.args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const std::string errPath = errFile_.file("err");
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only async-signal-safe calls up to exec.
            ::dup2(out[1], STDOUT_FILENO);
            const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(err, STDERR_FILENO);
            const int in = ::open("/dev/null", O_RDONLY);
            ::dup2(in, STDIN_FILENO);
            ::umask(launch.umask);
            for (const auto& [resource, value] : launch.limits) {
                const rlimit limit{value, value};
                ::setrlimit(resource, &limit);
            }
            if (!launch.workingFolder.empty()) {
                if (::chdir(launch.workingFolder.c_str()) != 0)
                    ::_exit(126);
                if (launch.removeWorkingFolder)
                    ::rmdir(launch.workingFolder.c_str());
            }
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::execv(kTool.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        out_ = out[0];
    }
    ~RunningTool()
    {
        if (out_ >= 0)
            ::close(out_);
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }
    RunningTool(const RunningTool&) = delete;
    RunningTool& operator=(const RunningTool&) = delete;

    pid_t pid() const { return pid_; }

    // Reads stdout up to the first line end; false at its end.
    bool readLine(std::string& line)
    {
        line.clear();
        char c = 0;
        while (::read(out_, &c, 1) == 1) {
            if (c == '\n')
                return true;
            line += c;
        }
        return false;
    }

    std::string readRest()
    {
        std::string rest;
        char buffer[4096];
        for (ssize_t n; (n = ::read(out_, buffer, sizeof buffer)) > 0;)
            rest.append(buffer, static_cast<std::size_t>(n));
        return rest;
    }

    void closeStdout()
    {
        ::close(out_);
        out_ = -1;
    }

    // The raw wait status.
    int wait()
    {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        waited_ = true;
        return status;
    }

    std::string err() const { return readFile(errFile_.file("err")); }

private:
    TempFolder errFile_;
    pid_t pid_ = -1;
    int out_ = -1;
    bool waited_ = false;
};

std::map<std::string, std::string> snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (fs::is_regular_file(fs::symlink_status(entry.path())))
            files[entry.path().filename().string()] = readFile(entry.path());
    }
    return files;
}

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

int temporariesIn(const fs::path& folder)
{
    const auto names = namesIn(folder);
    return static_cast<int>(std::count_if(names.begin(), names.end(), [](const std::string& n) {
        return n.rfind(".fotoschlank-", 0) == 0 && n.size() > 4 && n.compare(n.size() - 4, 4, ".tmp") == 0;
    }));
}

bool decodesWhole(const fs::path& jpeg)
{
    const TempFolder scratch;
    const auto run = runProgram("/usr/bin/djpeg", {"-outfile", (scratch.path() / "p").string(), jpeg.string()});
    return run.exitCode == 0 && run.err.empty();
}

mode_t modeOf(const fs::path& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A few photos large enough to be re-encoded and a small one to be copied.
void fillWithPhotos(const fs::path& folder, int photos)
{
    for (int i = 0; i < photos; ++i)
        fs::copy_file(kData / "photos/immich_craft-beer.jpg", folder / ("foto" + std::to_string(i) + ".jpg"));
    fs::copy_file(kData / "edge/ljt_testorig.jpg", folder / "klein.jpg");
}

// Three photos large enough to be re-encoded and three to be copied.
void fillWithSmallAndLargePhotos(const fs::path& folder)
{
    for (const char* name :
         {"edge/eo_Landscape_1.jpg", "edge/eo_Portrait_2.jpg", "edge/eo_Landscape_5.jpg",
          "edge/immich_portrait-orientation-6.jpg", "edge/jd_jpg-size-17x17.jpg", "edge/ljt_testorig.jpg"})
        fs::copy_file(kData / name, folder / fs::path(name).filename());
}

struct LimitedRun {
    int status = 0;  // the raw wait status
    std::string out;
    std::string err;
};

// The tool over `args` with `resource` limited to `value`, as `ulimit` would.
LimitedRun runUnderLimit(const std::vector<std::string>& args, int resource, rlim_t value)
{
    Launch launch = launchOf(args);
    launch.limits.emplace_back(resource, value);
    RunningTool tool(launch);
    LimitedRun run;
    run.out = tool.readRest();
    run.status = tool.wait();
    run.err = tool.err();
    return run;
}

bool exitedWith(const LimitedRun& run, int code)
{
    return WIFEXITED(run.status) && WEXITSTATUS(run.status) == code;
}

// A run over a.jpg and klein_a.jpg whose "Komprimiert" leads back to the
// folder: refused before anything is written, every source as it was.
void expectRefusedAsTheSourceFolder(const fs::path& folder, const std::map<std::string, std::string>& before)
{
    const auto run = runProgram(kTool, {folder.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "fotoschlank-batch: " + kNoFolder + " \"Komprimiert\" ist der Quellordner selbst\n");
    EXPECT_TRUE(snapshot(folder) == before) << "a source was replaced";
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"Komprimiert", "a.jpg", "klein_a.jpg"}));
}

TEST(BatchSafety_OutputFolder, ALinkToTheSourceFolderEndsTheRunBeforeWriting)
{
    const TempFolder folder;
    fs::copy_file(kData / "edge/eo_Landscape_1.jpg", folder.path() / "a.jpg");
    fs::copy_file(kData / "edge/ljt_testorig.jpg", folder.path() / "klein_a.jpg");
    fs::create_directory_symlink(".", folder.path() / "Komprimiert");
    const auto before = snapshot(folder.path());
    expectRefusedAsTheSourceFolder(folder.path(), before);

    // The same through a longer way round.
    fs::remove(folder.path() / "Komprimiert");
    fs::create_directory_symlink(folder.path().parent_path(), folder.path() / "oben");
    fs::create_directory_symlink(fs::path("oben") / folder.path().filename(), folder.path() / "Komprimiert");
    EXPECT_EQ(runProgram(kTool, {folder.path().string()}).exitCode, 1);
    EXPECT_TRUE(snapshot(folder.path()) == before);
}

TEST(BatchSafety_OutputFolder, AViewOfTheSourceFolderThroughFuseEndsTheRunBeforeWriting)
{
    // "Komprimiert" is a bindfs mount of the source folder itself: device
    // and inode differ, but the output of a.jpg would replace klein_a.jpg.
    const TempFolder folder;
    fs::copy_file(kData / "edge/eo_Landscape_1.jpg", folder.path() / "a.jpg");
    fs::copy_file(kData / "edge/ljt_testorig.jpg", folder.path() / "klein_a.jpg");
    fs::create_directory(folder.path() / "Komprimiert");
    const auto before = snapshot(folder.path());
    const BindfsView view(folder.path().string(), (folder.path() / "Komprimiert").string());
    if (!view.mounted())
        GTEST_SKIP() << "bindfs or FUSE is not available here";
    expectRefusedAsTheSourceFolder(folder.path(), before);
}

TEST(BatchSafety_OutputFolder, ALinkToAnotherFolderIsFollowed)
{
    const TempFolder folder;
    const TempFolder otherDisk;
    fs::copy_file(kData / "edge/ljt_testorig.jpg", folder.path() / "a.jpg");
    fs::create_directory_symlink(otherDisk.path(), folder.path() / "Komprimiert");
    const auto run = runProgram(kTool, {folder.path().string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(readFile(otherDisk.path() / "klein_a.jpg"), readFile(folder.path() / "a.jpg"));
}

TEST(BatchSafety_Sources, SpecialFilesFailAsSourcesThatCannotBeOpened)
{
    const TempFolder folder;
    fs::copy_file(kData / "edge/ljt_testorig.jpg", folder.path() / "a.jpg");
    fs::create_symlink("/dev/zero", folder.path() / "b_zero.jpg");
    ASSERT_EQ(::mkfifo((folder.path() / "c_rohr.jpg").c_str(), 0644), 0);
    fs::create_symlink("d_schleife.jpg", folder.path() / "d_schleife.jpg");
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = (folder.path() / "e_dose.jpg").string();
        path.copy(address.sun_path, std::min(path.size(), sizeof address.sun_path - 1));
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    // A writer that keeps the pipe open and sends nothing.
    const int idleWriter = ::open((folder.path() / "c_rohr.jpg").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(idleWriter, 0);
    const auto before = snapshot(folder.path());

    // A file size limit, so that a copy of /dev/zero cannot fill the disk
    // should it ever be tried again.
    Launch launch = launchOf({"--jobs", "1", folder.path().string()});
    launch.limits.emplace_back(RLIMIT_FSIZE, 64 << 20);
    RunningTool tool(launch);
    const auto out = tool.readRest();
    const int status = tool.wait();
    ::close(idleWriter);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(out, "a.jpg\tkopiert\t-\t5770\t227x149\n"
                   "b_zero.jpg\tFehler\tDateizugriff verweigert\n"
                   "c_rohr.jpg\tFehler\tDateizugriff verweigert\n"
                   "d_schleife.jpg\tFehler\tE/A-Fehler 40: Zu viele Ebenen symbolischer Verknüpfungen\n"
                   "e_dose.jpg\tFehler\tDateizugriff verweigert\n");
    EXPECT_EQ(namesIn(folder.path() / "Komprimiert"), std::vector<std::string>{"klein_a.jpg"});
    EXPECT_TRUE(snapshot(folder.path()) == before);
}

TEST(BatchSafety_Modes, AnOutputIsNeverMoreOpenThanItsSource)
{
    const TempFolder folder;
    fs::copy_file(kData / "edge/eo_Landscape_1.jpg", folder.path() / "privat_gross.jpg");  // re-encoded
    fs::copy_file(kData / "edge/ljt_testorig.jpg", folder.path() / "privat_klein.jpg");    // copied
    fs::copy_file(kData / "edge/ljt_testorig.jpg", folder.path() / "gruppe.jpg");
    fs::copy_file(kData / "edge/ljt_testorig.jpg", folder.path() / "offen.jpg");
    ::chmod((folder.path() / "privat_gross.jpg").c_str(), 0600);
    ::chmod((folder.path() / "privat_klein.jpg").c_str(), 0600);
    ::chmod((folder.path() / "gruppe.jpg").c_str(), 0640);
    ::chmod((folder.path() / "offen.jpg").c_str(), 0666);

    Launch launch = launchOf({folder.path().string()});
    launch.umask = 022;
    RunningTool tool(launch);
    tool.readRest();
    ASSERT_EQ(tool.wait(), 0) << tool.err();
    const auto output = [&](const std::string& name) { return folder.path() / "Komprimiert" / ("klein_" + name); };
    EXPECT_EQ(modeOf(output("privat_gross.jpg")), 0600u);
    EXPECT_EQ(modeOf(output("privat_klein.jpg")), 0600u);
    EXPECT_EQ(modeOf(output("gruppe.jpg")), 0640u);
    EXPECT_EQ(modeOf(output("offen.jpg")), 0644u) << "limited by the umask";
}

// Interrupted after its first result line: exit status 128 + signal, no
// temporary file, and every output that exists is whole.
TEST(BatchSafety_Signals, TerminationSignalsStopTheRunAndLeaveNoTemporaries)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const TempFolder folder;
        fillWithPhotos(folder.path(), 8);
        const auto before = snapshot(folder.path());
        RunningTool tool(launchOf({"--jobs", "2", "--pixel", "3000", folder.path().string()}));
        std::string line;
        ASSERT_TRUE(tool.readLine(line)) << tool.err();
        ::kill(tool.pid(), signal);
        const auto rest = tool.readRest();
        const int status = tool.wait();
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        EXPECT_LT(linesOf(rest).size(), 8u) << "the run went on to its end";
        EXPECT_NE(tool.err().find("Abbruch"), std::string::npos) << tool.err();

        const auto outputs = folder.path() / "Komprimiert";
        EXPECT_EQ(temporariesIn(outputs), 0) << ::testing::PrintToString(namesIn(outputs));
        for (const auto& name : namesIn(outputs))
            EXPECT_TRUE(decodesWhole(outputs / name)) << name;
        EXPECT_TRUE(snapshot(folder.path()) == before);
    }
}

TEST(BatchSafety_Signals, KillsDuringCopiesLeaveNoBrokenOutputs)
{
    // Large files within the size target are copied; SIGKILL allows no
    // clean-up at all. A file gets its output name only when whole; until
    // then it has none, or for a moment a hidden temporary one (as has the
    // short-lived marker of the check for a view of the source folder). A
    // kill in such a moment leaves that hidden file, which the next run
    // removes.
    const TempFolder folder;
    std::string big(48 << 20, '\0');
    for (std::size_t i = 0; i < big.size(); i += 4096)
        big[i] = static_cast<char>(i / 4096);
    for (int i = 0; i < 4; ++i)
        writeFile(folder.path() / ("gross" + std::to_string(i) + ".jpg"), big);
    int killed = 0;
    for (int round = 0; round < 8; ++round) {
        RunningTool tool(launchOf({"--kb", "1000000", "--jobs", "2", folder.path().string()}));
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 15 * round));
        ::kill(tool.pid(), SIGKILL);
        const int status = tool.wait();
        killed += WIFSIGNALED(status) ? 1 : 0;
    }
    EXPECT_GT(killed, 0);
    const auto outputs = folder.path() / "Komprimiert";
    const auto expectWholeOutputs = [&] {
        for (const auto& name : namesIn(outputs)) {
            if (name.rfind("klein_", 0) == 0) {
                EXPECT_EQ(fs::file_size(outputs / name), big.size()) << name;
            }
        }
    };
    expectWholeOutputs();

    const auto run = runProgram(kTool, {"--kb", "1000000", folder.path().string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(temporariesIn(outputs), 0) << ::testing::PrintToString(namesIn(outputs));
    EXPECT_EQ(namesIn(outputs).size(), 4u) << ::testing::PrintToString(namesIn(outputs));
    expectWholeOutputs();
}

TEST(BatchSafety_Limits, AFileSizeLimitFailsThatFileAndTheRunGoesOn)
{
    const TempFolder folder;
    fillWithPhotos(folder.path(), 2);
    Launch launch = launchOf({"--jobs", "1", folder.path().string()});
    launch.limits.emplace_back(RLIMIT_FSIZE, 50000);  // below a re-encoded photo, above the small copy
    RunningTool tool(launch);
    const auto out = tool.readRest();
    const int status = tool.wait();
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(out, "foto0.jpg\tFehler\tStream-Schreibfehler. Die Datei ist zu groß\n"
                   "foto1.jpg\tFehler\tStream-Schreibfehler. Die Datei ist zu groß\n"
                   "klein.jpg\tkopiert\t-\t5770\t227x149\n");
    EXPECT_EQ(namesIn(folder.path() / "Komprimiert"), std::vector<std::string>{"klein_klein.jpg"});
}

// The lowest limit of open files under which `folder` is shrunk. Below it
// the run ends before any file: the loader cannot open the libraries, the
// folder cannot be opened, or, with none or one file free once the output
// folder is open, the message says that one file needs two. (The tool
// inherits two descriptors from this test, so the free ones have gaps.)
rlim_t lowestLimitOfOpenFiles(const fs::path& folder, const std::string& jobs)
{
    const std::string tooLow =
        "fotoschlank-batch: Die Grenze der gleichzeitig geöffneten Dateien (ulimit -n) ist zu niedrig: frei ";
    const std::string oneFile = ", nötig für eine Datei 2. Keine Datei wurde bearbeitet.\n";
    int lastFree = -1;  // as the last message said
    for (rlim_t limit = 3; limit < 64; ++limit) {
        SCOPED_TRACE(limit);
        fs::remove_all(folder / "Komprimiert");
        const auto run = runUnderLimit({"--jobs", jobs, folder.string()}, RLIMIT_NOFILE, limit);
        if (exitedWith(run, 0)) {
            // One more descriptor than the last refusal had: it had one.
            EXPECT_EQ(lastFree, 1);
            return limit;
        }
        EXPECT_EQ(run.out, "") << "a file was begun";
        if (exitedWith(run, 127)) {
            EXPECT_EQ(lastFree, -1) << "the loader found no descriptor for the libraries only above: " << run.err;
            continue;
        }
        EXPECT_TRUE(exitedWith(run, 1)) << run.status;
        if (run.err == tooLow + "0" + oneFile || run.err == tooLow + "1" + oneFile) {
            const int free = run.err[tooLow.size()] - '0';
            EXPECT_GE(free, lastFree);
            lastFree = free;
            EXPECT_TRUE(namesIn(folder / "Komprimiert").empty());
        } else {
            EXPECT_EQ(lastFree, -1) << "the folder failed above a limit that let it be opened: " << run.err;
            EXPECT_NE(run.err.find("Zu viele geöffnete Dateien"), std::string::npos) << run.err;
        }
    }
    ADD_FAILURE() << "no limit of open files below 64 let the run through";
    return 0;
}

TEST(BatchSafety_Limits, UnderALowLimitOfOpenFilesEveryFileIsDoneWhateverTheJobs)
{
#if defined(__SANITIZE_ADDRESS__)
    // UBSan's check of an object's dynamic type opens a pipe to look at its
    // memory; under a limit this low that fails and is reported as an
    // object of the wrong type. The plain and the TSan builds run it.
    GTEST_SKIP() << "UBSan's type check needs descriptors of its own";
#endif
    // Outputs waiting for their sync held descriptors: under `ulimit -n 8`
    // even --jobs 1 failed 3 or 4 of 6 copies, --jobs 4 more, differently
    // from run to run.
    const TempFolder reference;
    fillWithSmallAndLargePhotos(reference.path());
    const auto expected = runProgram(kTool, {"--jobs", "1", reference.path().string()});
    ASSERT_EQ(expected.exitCode, 0) << expected.err;
    ASSERT_EQ(linesOf(expected.out).size(), 6u);
    const auto expectedOutputs = snapshot(reference.path() / "Komprimiert");

    for (const std::string jobs : {"1", "4"}) {
        SCOPED_TRACE("--jobs " + jobs);
        const TempFolder folder;
        fillWithSmallAndLargePhotos(folder.path());
        const rlim_t lowest = lowestLimitOfOpenFiles(folder.path(), jobs);
        ASSERT_GT(lowest, 0u);
        // From one file at a time up to two workers or outputs waiting beside one.
        for (rlim_t limit = lowest; limit < lowest + 4; ++limit) {
            SCOPED_TRACE("ulimit -n " + std::to_string(limit));
            fs::remove_all(folder.path() / "Komprimiert");
            const auto run = runUnderLimit({"--jobs", jobs, folder.path().string()}, RLIMIT_NOFILE, limit);
            EXPECT_TRUE(exitedWith(run, 0)) << run.status << run.err;
            EXPECT_EQ(run.out, expected.out);
            EXPECT_TRUE(snapshot(folder.path() / "Komprimiert") == expectedOutputs) << "outputs differ";
        }
    }
}

TEST(BatchSafety_Limits, ALargeTreeIsDoneUnderTheUsualLimitOfOpenFiles)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "UBSan's type check needs descriptors of its own";
#endif
    // 1,100 subfolders with a photo each, and folders without one. Every
    // mirrored folder was opened before the first file: under `ulimit -n
    // 1024` no file was done, and 1,100 empty folders were left.
    const TempFolder folder;
    for (int i = 0; i < 1100; ++i) {
        const fs::path sub = folder.path() / ("Tag " + std::to_string(1000 + i));
        fs::create_directory(sub);
        fs::copy_file(kData / "edge/ljt_testorig.jpg", sub / "foto.jpg");
    }
    fs::create_directories(folder.path() / "Leer" / "auch leer");
    writeFile(folder.path() / "Leer" / "notiz.txt", "kein Foto");
    for (const auto& [limit, jobs] : {std::pair{rlim_t{1024}, "4"}, std::pair{rlim_t{64}, "2"}}) {
        SCOPED_TRACE("ulimit -n " + std::to_string(limit) + ", --jobs " + jobs);
        fs::remove_all(folder.path() / "Komprimiert");
        const auto run = runUnderLimit({"--unterordner", "--jobs", jobs, folder.path().string()}, RLIMIT_NOFILE, limit);
        EXPECT_TRUE(exitedWith(run, 0)) << run.status << run.err;
        const auto lines = linesOf(run.out);
        ASSERT_EQ(lines.size(), 1100u) << run.err;
        for (const auto& line : lines)
            ASSERT_EQ(fields(line)[1], "kopiert") << line;
        const auto mirrored = namesIn(folder.path() / "Komprimiert");
        EXPECT_EQ(mirrored.size(), 1100u);
        EXPECT_EQ(std::count(mirrored.begin(), mirrored.end(), "Leer"), 0) << "a folder without photos was made";
        EXPECT_TRUE(fs::exists(folder.path() / "Komprimiert" / "Tag 2099" / "klein_foto.jpg"));
    }
}

TEST(BatchSafety_Limits, AFolderThatCannotBeSyncedFailsNoOutputThatIsInPlace)
{
    // The outputs are synced and renamed; only the folder's sync after the
    // rename fails. Each output is whole and in place, and said to be.
    const TempFolder folder;
    fillWithPhotos(folder.path(), 1);
    const char* asan = std::getenv("ASAN_OPTIONS");
    ::setenv("LD_PRELOAD", FOTOSCHLANK_FAIL_FOLDER_SYNC, 1);
    ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":verify_asan_link_order=0").c_str(), 1);
    RunningTool tool(launchOf({"--jobs", "1", folder.path().string()}));
    ::unsetenv("LD_PRELOAD");
    if (asan)
        ::setenv("ASAN_OPTIONS", asan, 1);
    else
        ::unsetenv("ASAN_OPTIONS");
    const auto out = tool.readRest();
    const int status = tool.wait();
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    const auto lines = linesOf(out);
    ASSERT_EQ(lines.size(), 2u) << out;
    EXPECT_EQ(fields(lines[0])[1], "neu kodiert");
    EXPECT_EQ(fields(lines[1])[1], "kopiert");
    const auto outputs = folder.path() / "Komprimiert";
    EXPECT_EQ(namesIn(outputs), (std::vector<std::string>{"klein_foto0.jpg", "klein_klein.jpg"}));
    for (const auto& name : namesIn(outputs))
        EXPECT_TRUE(decodesWhole(outputs / name)) << name;
}

TEST(BatchSafety_Memory, FourBombsWithFourJobsShareOneDecodeBudget)
{
    // Each passes the per-file limits, with 600 MB of coefficients that
    // libjpeg sets up and fills before it meets the broken second scan;
    // four at once took 2.3 GiB when each job had a budget of its own.
    const TempFolder folder;
    const auto bomb = withBrokenSecondScan(withinLimitsBomb(0));
    for (int i = 1; i <= 4; ++i)
        writeBytes((folder.path() / ("bombe" + std::to_string(i) + ".jpg")).string(), bomb);

    const auto run = runProgram(kTool, {"--jobs", "4", folder.path().string()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    const auto lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), 4u) << run.out;
    for (const auto& line : lines)
        EXPECT_NE(line.find("\tFehler\t"), std::string::npos) << line;
    EXPECT_LT(run.peakMemoryKb, static_cast<long>(1.2 * 1024 * 1024)) << "kB at the peak, 1.2 GiB allowed";
    EXPECT_TRUE(namesIn(folder.path() / "Komprimiert").empty());
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// (The sanitizers reserve terabytes of address space for themselves.)

// A large photo whose frame is `width` x `height`, progressive 4:2:0: its
// decode keeps every coefficient, 3 bytes a pixel. Mostly comments, so that
// it is re-encoded; libjpeg reads its few data as a grey picture.
std::vector<std::uint8_t> largePhoto(int width, int height)
{
    return paddedTo(withFrameSize(tinyCjpegFile({"-progressive"}), width, height), 210000);
}

constexpr rlim_t kAddressSpace = rlim_t{1000} << 20;  // ulimit -v 1024000

TEST(BatchSafety_Memory, UnderAnAddressSpaceLimitLargePhotosTakeTurnsAndEachIsDone)
{
    // About 290 MB each: under the whole budget of 1 GiB three at once
    // took more than the process may have, and one of them failed, which
    // one depending on timing. Half the address space lets one at a time.
    const auto photo = largePhoto(12000, 8000);
    const TempFolder reference;
    const TempFolder folder;
    for (int i = 1; i <= 4; ++i) {
        writeBytes((reference.path() / ("gross" + std::to_string(i) + ".jpg")).string(), photo);
        writeBytes((folder.path() / ("gross" + std::to_string(i) + ".jpg")).string(), photo);
    }
    const auto expected = runProgram(kTool, {"--jobs", "4", reference.path().string()});
    ASSERT_EQ(expected.exitCode, 0) << expected.err;

    const auto run = runUnderLimit({"--jobs", "4", folder.path().string()}, RLIMIT_AS, kAddressSpace);
    EXPECT_TRUE(exitedWith(run, 0)) << run.status << run.out << run.err;
    EXPECT_EQ(run.out, expected.out);
    EXPECT_TRUE(snapshot(folder.path() / "Komprimiert") == snapshot(reference.path() / "Komprimiert"));
}

TEST(BatchSafety_Memory, APhotoBeyondHalfTheAddressSpaceIsRefusedAsAResourceFailure)
{
    // 600 MB of coefficients, above half of 1000 MiB: refused from its
    // header, before anything large is allocated; the run goes on.
    const TempFolder folder;
    writeBytes((folder.path() / "gross.jpg").string(), largePhoto(16384, 12288));
    fs::copy_file(kData / "edge/ljt_testorig.jpg", folder.path() / "klein.jpg");
    const auto run = runUnderLimit({"--jobs", "2", folder.path().string()}, RLIMIT_AS, kAddressSpace);
    EXPECT_TRUE(exitedWith(run, 1)) << run.status << run.err;
    EXPECT_EQ(run.out, "gross.jpg\tFehler\tSystemressourcen erschöpft.\n"
                       "klein.jpg\tkopiert\t-\t5770\t227x149\n");
    EXPECT_EQ(namesIn(folder.path() / "Komprimiert"), std::vector<std::string>{"klein_klein.jpg"});
}
#endif

TEST(BatchSafety_Paths, FoldersAndNamesBeyondTheSystemsPathLimitAreShrunk)
{
    // Below 4096 bytes the folder itself can be named in one call, but not
    // its files with long names; above, not even the folder.
    for (const std::size_t length : {std::size_t{3900}, std::size_t{5000}}) {
        SCOPED_TRACE(length);
        const TempFolder base;
        const DeepFolder deep(base, length);
        const std::string longName = std::string(240, 'x') + ".jpg";
        deep.write("a.jpg", readBytes((kData / "edge/eo_Landscape_1.jpg").string()));
        deep.write("b.jpg", readBytes((kData / "edge/ljt_testorig.jpg").string()));
        deep.write(longName, readBytes((kData / "edge/ljt_testorig.jpg").string()));

        const auto run = runProgram(kTool, {"--pixel", "300", deep.path()});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const auto lines = linesOf(run.out);
        ASSERT_EQ(lines.size(), 3u) << run.out;
        EXPECT_EQ(lines[0], "a.jpg\tneu kodiert\t100\t" + std::to_string(deep.read("Komprimiert/klein_a.jpg").size()) +
                                "\t300x200");
        EXPECT_EQ(lines[1], "b.jpg\tkopiert\t-\t5770\t227x149");
        EXPECT_EQ(lines[2], longName + "\tkopiert\t-\t5770\t227x149");
        EXPECT_EQ(deep.read("Komprimiert/klein_" + longName), deep.read(longName));
        EXPECT_EQ(deep.namesIn("Komprimiert"),
                  (std::vector<std::string>{"klein_a.jpg", "klein_b.jpg", "klein_" + longName}));
    }
}

TEST(BatchSafety_Report, AClosedStdoutEndsNoRunEarly)
{
    const TempFolder folder;
    fillWithPhotos(folder.path(), 3);
    RunningTool tool(launchOf({"--jobs", "1", "--pixel", "500", folder.path().string()}));
    std::string line;
    ASSERT_TRUE(tool.readLine(line));
    tool.closeStdout();  // as `| head -1` does
    const int status = tool.wait();
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_NE(tool.err().find("Bericht"), std::string::npos) << tool.err();
    EXPECT_EQ(namesIn(folder.path() / "Komprimiert"),
              (std::vector<std::string>{"klein_foto0.jpg", "klein_foto1.jpg", "klein_foto2.jpg", "klein_klein.jpg"}));
}

#if !defined(__SANITIZE_ADDRESS__)
TEST(BatchSafety_Limits, ThreadsThatCannotStartLowerTheParallelismOnly)
{
    // Each thread's stack takes the stack limit out of the address space:
    // with these limits only a handful of threads fit.
    const TempFolder folder;
    for (int i = 0; i < 80; ++i)
        fs::copy_file(kData / "edge/ljt_testorig.jpg", folder.path() / ("k" + std::to_string(100 + i) + ".jpg"));
    Launch launch = launchOf({"--jobs", "5000", folder.path().string()});
    launch.limits.emplace_back(RLIMIT_STACK, rlim_t{256} << 20);
    launch.limits.emplace_back(RLIMIT_AS, rlim_t{2048} << 20);
    RunningTool tool(launch);
    const auto out = tool.readRest();
    const int status = tool.wait();
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << tool.err();
    EXPECT_EQ(tool.err(), "fotoschlank-batch: 80 Dateien: 0 neu kodiert (0 über der Zielgröße), 80 kopiert, 0 Fehler" +
                              outputsTotalOf(out) + "\n");
    EXPECT_EQ(linesOf(out).size(), 80u);
}
#endif

TEST(BatchSafety_Messages, ADeletedWorkingFolderIsReportedInGerman)
{
    const TempFolder parent;
    fs::create_directory(parent.path() / "weg");
    Launch launch = launchOf({"bilder"});
    launch.workingFolder = parent.path() / "weg";
    launch.removeWorkingFolder = true;
    RunningTool tool(launch);
    tool.readRest();
    const int status = tool.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(tool.err().find("filesystem error"), std::string::npos) << tool.err();
    EXPECT_NE(tool.err().find("Der Ordner \"bilder\" kann nicht gelesen werden"), std::string::npos) << tool.err();
}

}  // namespace
}  // namespace fotoschlank::test
