// When the built fotoschlank-batch loads libheif: only for a HEIC file, so
// that a folder without one starts as fast as before HEIC support; and a
// libheif that cannot be loaded fails the HEIC files alone. The dynamic
// linker's own account (LD_DEBUG) says what was loaded.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/batch_tool_fixture.h"
#include "tests/cli/tool_runner.h"
#include "tests/support/temp_folder.h"

namespace fotoschlank::test {
namespace {

namespace fs = std::filesystem;

// Environment variables for the programs started while it lives, as they
// were afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::map<std::string, std::string> values)
    {
        for (const auto& [name, value] : values) {
            const char* before = std::getenv(name.c_str());
            before_[name] = before ? std::optional<std::string>(before) : std::nullopt;
            ::setenv(name.c_str(), value.c_str(), 1);
        }
    }
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : before_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::map<std::string, std::optional<std::string>> before_;
};

class HeicLoading : public ::testing::Test {
protected:
    void copyIn(const std::string& testdataFile, const std::string& name)
    {
        fs::copy_file(kData / testdataFile, folder.path() / name);
    }

    // The report, name -> its fields.
    static std::map<std::string, std::vector<std::string>> reportOf(const ToolRun& run)
    {
        std::map<std::string, std::vector<std::string>> report;
        for (const std::string& line : linesOf(run.out)) {
            const std::vector<std::string> f = fields(line);
            report[f.at(0)] = f;
        }
        return report;
    }

    TempFolder folder;
    TempFolder trace;
};

// The libraries the dynamic linker loaded for the tool, by its account.
std::string loadedLibraries(const fs::path& traceFolder)
{
    std::string all;
    for (const auto& entry : fs::directory_iterator(traceFolder))
        all += readFile(entry.path());
    return all;
}

TEST_F(HeicLoading, OnlyAFolderWithAHeicFileLoadsLibheif)
{
    const struct {
        const char* what;
        std::vector<std::pair<const char*, const char*>> files;
        bool libheif;
    } cases[] = {
        {"empty", {}, false},
        // One re-encoded, one copied: decoder and encoder both at work.
        {"JPEG", {{"colour/prophoto.jpg", "a.jpg"}, {"edge/jd_jpg-size-15x15.jpg", "b.JPG"}}, false},
        {"HEIC", {{"heic/small.heic", "c.heic"}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [fixture, name] : c.files)
            copyIn(fixture, name);
        const std::string traceFile = (trace.path() / c.what).string();
        ToolRun run;
        {
            const ScopedEnvironment linkerTrace({{"LD_DEBUG", "files"}, {"LD_DEBUG_OUTPUT", traceFile}});
            run = runProgram(kTool, {"--kb", "20", folder.path().string()});
        }
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_EQ(reportOf(run).size(), c.files.size()) << run.out;
        const std::string loaded = loadedLibraries(trace.path());
        // The account itself is there: the C library is always loaded.
        ASSERT_NE(loaded.find("libc.so"), std::string::npos) << "LD_DEBUG wrote nothing";
        EXPECT_EQ(loaded.find("libheif") != std::string::npos, c.libheif);
        fs::remove_all(trace.path());
        fs::create_directory(trace.path());
        for (const auto& [fixture, name] : c.files)
            fs::remove(folder.path() / name);
        fs::remove_all(folder.path() / "Komprimiert");
    }
}

TEST_F(HeicLoading, WithoutLibheifTheHeicFilesFailAloneWithTheirReason)
{
    copyIn("colour/prophoto.jpg", "a.jpg");
    copyIn("heic/small.heic", "b.heic");
    copyIn("heic/exif-gps.heic", "c.HEIC");
    copyIn("colour/display-p3.jpg", "d.jpg");
    ToolRun run;
    {
        const char* asan = std::getenv("ASAN_OPTIONS");
        const ScopedEnvironment withoutLibheif(
            {{"LD_PRELOAD", FOTOSCHLANK_REFUSE_LIBHEIF},
             {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":verify_asan_link_order=0"}});
        run = runProgram(kTool, {"--kb", "20", "--jobs", "2", folder.path().string()});
    }
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    const auto report = reportOf(run);
    ASSERT_EQ(report.size(), 4u) << run.out;
    for (const char* name : {"b.heic", "c.HEIC"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(report.at(name),
                  (std::vector<std::string>{name, "Fehler",
                                            "HEIC-Unterstützung fehlt: libheif konnte nicht geladen werden"}));
        EXPECT_FALSE(fs::exists(folder.path() / "Komprimiert" / ("klein_" + std::string(name) + ".jpg")));
    }
    for (const char* name : {"a.jpg", "d.jpg"}) {
        SCOPED_TRACE(name);
        ASSERT_GE(report.at(name).size(), 2u);
        EXPECT_EQ(report.at(name)[1], "neu kodiert");
        EXPECT_TRUE(fs::exists(folder.path() / "Komprimiert" / ("klein_" + std::string(name))));
    }
}

}  // namespace
}  // namespace fotoschlank::test
