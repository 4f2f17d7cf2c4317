// What the batch run's tests share: a fake window, an engine that copies and
// records what the window showed, and a folder of named files.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run/batch_run.h"
#include "run/run_engine.h"
#include "tests/run/fake_run_window.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_support.h"

namespace fotoschlank::test {

namespace fs = std::filesystem;

inline void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string readText(const fs::path& path)
{
    const auto bytes = test::readBytes(test::pathText(path));
    return {bytes.begin(), bytes.end()};
}

struct ShrinkCall {
    std::string source;
    std::string name;  // of the output file in the run's output folder
    int progress;
    std::string status;
};

// The engine with hooks for the shrink and ForceDirectories, and the real
// output folder, let go of when the run ends: Windows would not let a
// stop's clean-up remove a folder still held open.
class HookedRunEngine final : public RunEngine {
public:
    std::function<ShrinkResult(const std::string& q, const std::string& name, const FieldTexts& f)> onShrink;
    std::function<bool(const std::string& path)> onForceDirectories;

    bool forceDirectories(const std::string& path) override { return onForceDirectories(path); }
    bool openOutputFolder(const std::string& ZielOrdner, const std::string& Ordner) override
    {
        return real_.openOutputFolder(ZielOrdner, Ordner);
    }
    ShrinkResult shrink(const std::string& q, const std::string& name, const FieldTexts& f) override
    {
        return onShrink(q, name, f);
    }
    void endRun() noexcept override { real_.endRun(); }

private:
    RealRunEngine real_{1};
};

class BatchRunTest : public ::testing::Test {
protected:
    // Copies like the engine's copy branch and records what the window
    // showed at that moment.
    BatchRunTest()
    {
        copying.onShrink = [this](const std::string& q, const std::string& name, const FieldTexts& f) {
            calls.push_back({q, name, window.progress, window.status});
            fieldSeen.push_back(f.sizeTargetKb());
            if (onShrink)
                onShrink(static_cast<int>(calls.size()) - 1);
            if (fs::is_regular_file(test::fsPath(q)))
                fs::copy_file(test::fsPath(q), target() / test::fsPath(name), fs::copy_options::overwrite_existing);
            return ShrinkResult{};
        };
        copying.onForceDirectories = [](const std::string& path) {
            std::error_code ec;
            fs::create_directories(path, ec);
            return fs::is_directory(path);
        };
    }

    // Fills the folder with the given names (files with a little content)
    // and shows them in the view in that order.
    void showFolder(const std::vector<std::string>& names)
    {
        window.folder = test::pathText(dir.path());
        for (const auto& name : names) {
            writeFile(dir.path() / test::fsPath(name), "bytes of " + name);
            window.items.push_back(test::pathText(dir.path() / test::fsPath(name)));
        }
    }

    fs::path target() const { return dir.path() / "Komprimiert"; }

    // The screen a failure leaves: the working status of the file it ended
    // at, still red, the stop button still shown, and the run over.
    ::testing::AssertionResult endedInError(const BatchRun& run, const std::string& status) const
    {
        if (window.status != status)
            return ::testing::AssertionFailure() << "status \"" << window.status << "\" instead of \"" << status << '"';
        if (window.colour != StatusColour::Red)
            return ::testing::AssertionFailure() << "the status is not red";
        if (!window.stopVisible)
            return ::testing::AssertionFailure() << "the stop button is hidden";
        if (run.running())
            return ::testing::AssertionFailure() << "the run still counts as running";
        return ::testing::AssertionSuccess();
    }

    std::vector<int> progressAtShrink() const
    {
        std::vector<int> result;
        for (const auto& c : calls)
            result.push_back(c.progress);
        return result;
    }

    TempFolder dir;
    FakeRunWindow window;
    HookedRunEngine copying;
    std::vector<ShrinkCall> calls;
    std::vector<std::string> fieldSeen;
    std::function<void(int)> onShrink;
};

}  // namespace fotoschlank::test
