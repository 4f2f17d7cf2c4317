// The window's run with whole files shrunk ahead on a pool of workers,
// against the same run doing every file at its turn only: the same steps on
// screen, the same errors at the same files, the same bytes written.
#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/decode_budget.h"
#include "run/batch_run.h"
#include "tests/run/fake_run_window.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_support.h"

namespace fotoschlank {
namespace {

namespace fs = std::filesystem;

// The two fields as typed before a file's turn.
struct Fields {
    std::string limit;
    std::string targetKb;
};

struct Outcome {
    std::vector<std::string> log;  // what the window showed, in order
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> outputs;
    std::string error;  // the message that ended the run, if one did
    bool outputFolderLeft = false;
    int writtenFromAhead = 0;   // files whose turn wrote the work done ahead
    bool sourcesIntact = true;  // every source still holds its fixture's bytes
};

// More workers than these machines have cores, so that work waits for a
// thread too; twice as many files are handed over.
constexpr int kWorkers = 4;

// The names in the folder: "01_<fixture name>", ..., in the view's order.
std::string itemName(std::size_t k, const std::string& fixture)
{
    return (k < 9 ? "0" : "") + std::to_string(k + 1) + "_" + fs::path(fixture).filename().string();
}

class AheadRun {
public:
    explicit AheadRun(const std::vector<std::string>& fixtures)
    {
        window.folder = dir.path().string();
        fixtures_ = fixtures;
        for (std::size_t k = 0; k < fixtures.size(); ++k) {
            const fs::path path = dir.path() / itemName(k, fixtures[k]);
            fs::copy_file(test::testdata(fixtures[k]), path);
            window.items.push_back(path.string());
        }
    }

    // Runs once; `fields[i]` is typed during the event processing before
    // file i (the last entry stays for the files after it), `during(i)`
    // is done there too.
    Outcome run(bool ahead, const std::vector<Fields>& fields, const std::function<void(int, BatchRun&)>& during = {})
    {
        RealRunEngine engine(ahead ? kWorkers : 1);
        BatchRun batch(window, engine);
        window.onProcessMessages = [&](int call) {
            const Fields& typed = fields.at(std::min<std::size_t>(std::size_t(call), fields.size() - 1));
            window.pixelLimit = typed.limit;
            window.sizeTarget = typed.targetKb;
            if (during)
                during(call, batch);
        };
        Outcome outcome;
        try {
            batch.BuSchreibeJPGinListboxClick();
        } catch (const std::exception& e) {
            outcome.error = e.what();
        }
        outcome.log = window.log;
        outcome.writtenFromAhead = engine.writtenFromAhead();
        const fs::path target = dir.path() / "Komprimiert";
        outcome.outputFolderLeft = fs::exists(fs::symlink_status(target));
        // The output folder, and where it was moved to during the run.
        for (const fs::path& folder : {target, dir.path() / "alt"}) {
            if (!fs::is_directory(fs::symlink_status(folder)))
                continue;
            std::vector<fs::path> names;
            for (const auto& entry : fs::directory_iterator(folder))
                names.push_back(entry.path());
            std::sort(names.begin(), names.end());
            for (const auto& path : names)
                outcome.outputs.emplace_back(folder.filename().string() + "/" + path.filename().string(),
                                             test::readBytes(path.string()));
        }
        for (std::size_t k = 0; k < fixtures_.size(); ++k) {
            const std::string source = window.items.at(k);
            if (!fs::exists(source) || test::readBytes(source) != test::readBytes(test::testdata(fixtures_[k])))
                outcome.sourcesIntact = false;
        }
        // Messages name the run's own folder, which differs between the two.
        for (std::size_t at; (at = outcome.error.find(dir.path().string())) != std::string::npos;)
            outcome.error.replace(at, dir.path().string().size(), "<Ordner>");
        return outcome;
    }

    test::TempFolder dir;
    test::FakeRunWindow window;

private:
    std::vector<std::string> fixtures_;
};

// The same run done twice in fresh folders, ahead and at each turn only.
std::pair<Outcome, Outcome> bothWays(const std::vector<std::string>& fixtures, const std::vector<Fields>& fields,
                                     const std::function<void(int, BatchRun&, AheadRun&)>& during = {})
{
    AheadRun ahead(fixtures);
    AheadRun inTurn(fixtures);
    const auto bound = [&during](AheadRun& place) -> std::function<void(int, BatchRun&)> {
        if (!during)
            return {};
        return [&during, &place](int call, BatchRun& batch) { during(call, batch, place); };
    };
    Outcome first = ahead.run(true, fields, bound(ahead));
    Outcome second = inTurn.run(false, fields, bound(inTurn));
    return {std::move(first), std::move(second)};
}

void expectSame(const Outcome& ahead, const Outcome& inTurn)
{
    EXPECT_EQ(ahead.log, inTurn.log);
    EXPECT_EQ(ahead.error, inTurn.error);
    ASSERT_EQ(ahead.outputs.size(), inTurn.outputs.size());
    for (std::size_t k = 0; k < ahead.outputs.size(); ++k) {
        EXPECT_EQ(ahead.outputs[k].first, inTurn.outputs[k].first);
        EXPECT_TRUE(ahead.outputs[k].second == inTurn.outputs[k].second) << ahead.outputs[k].first;
    }
}

const std::vector<std::string> kPhotos = {
    "edge/eo_Landscape_6.jpg",     "edge/ljt_testorig.jpg", "colour/adobe-rgb.jpg",         "edge/eo_Portrait_3.jpg",
    "edge/jd_grayscale_large.jpg", "edge/jd_ycck.jpg",      "photos/immich_craft-beer.jpg",
};

TEST(WorkAhead_Run, SameBytesAsFileByFileOverSeveralPhotos)
{
    // Re-encoded all, then some copied among them.
    for (const Fields& fields : {Fields{"300", "1"}, Fields{"1024", "200"}}) {
        SCOPED_TRACE(fields.limit + " px, " + fields.targetKb + " kB");
        const auto [ahead, inTurn] = bothWays(kPhotos, {fields});
        expectSame(ahead, inTurn);
        EXPECT_EQ(ahead.error, "");
        EXPECT_EQ(ahead.outputs.size(), kPhotos.size());
        // Every file when all are re-encoded; else those that are.
        if (fields.targetKb == "1")
            EXPECT_EQ(ahead.writtenFromAhead, int(kPhotos.size()));
        else
            EXPECT_GE(ahead.writtenFromAhead, 1);
        EXPECT_EQ(inTurn.writtenFromAhead, 0);
    }
}

TEST(WorkAhead_Run, FieldsChangedBetweenFilesGiveTheBytesOfTheFileByFileRun)
{
    // Each typed before the file's turn: the work ahead was done with the
    // numbers of the file before.
    const std::vector<std::vector<Fields>> sequences = {
        {{"300", "1"}, {"120", "1"}, {"120", "1"}, {"1024", "5"}, {"64", "2"}, {"300", "1"}},
        {{"300", "1"}, {"300", "100000"}, {"300", "1"}, {"abc", "1"}},  // a copy, then a limit that is no number
        {{"abc", "1"}, {"abc", "1"}, {"300", "1"}},                     // no early limit at the first files
        {{"200", "1"}, {"$C8", "1"}, {" 200", "1"}, {"0200", "1"}},     // the same number written otherwise
        {{"300", "1"}, {"300", "1"}, {"0", "1"}},                       // a limit below 1 ends the run
        {{"300", "1"}, {"300", "x"}},                                   // a target that is no number
    };
    for (std::size_t s = 0; s < sequences.size(); ++s) {
        SCOPED_TRACE("sequence " + std::to_string(s));
        const auto [ahead, inTurn] = bothWays(kPhotos, sequences[s]);
        expectSame(ahead, inTurn);
    }
}

TEST(WorkAhead_Run, AnErrorOfTheNextFileShowsOnlyAtItsTurn)
{
    const std::vector<std::string> fixtures = {"edge/eo_Landscape_6.jpg", "edge/jd_missing-sos.jpg",
                                               "edge/ljt_testorig.jpg"};
    const auto [ahead, inTurn] = bothWays(fixtures, {{"300", "0"}});
    expectSame(ahead, inTurn);
    EXPECT_EQ(ahead.error.rfind("JPEG-Fehler #", 0), 0u) << ahead.error;
    // The first file is written; the failing one was reached with its status.
    ASSERT_EQ(ahead.outputs.size(), 1u);
    EXPECT_EQ(ahead.outputs[0].first, "Komprimiert/klein_" + itemName(0, fixtures[0]));
    EXPECT_EQ(ahead.log.back(), "progress:33");
}

TEST(WorkAhead_Run, AFileChangedAfterItsWorkAheadIsReadAgain)
{
    // Shrunk ahead while the first file is at its turn, then replaced before
    // its own: a broken file by a photo, a photo by a broken file, a photo
    // by another, one rewritten in place, one cut short, one removed.
    const std::string photo = test::testdata("edge/ljt_testorig.jpg");
    const std::string broken = test::testdata("edge/jd_missing-sos.jpg");
    const std::string other = test::testdata("edge/eo_Portrait_3.jpg");
    // Windows lets no other program remove or write a file while it is
    // read, so the change waits until the work ahead has let go of it;
    // elsewhere it succeeds at once.
    const auto once = [](const std::function<void()>& attempt) {
        for (int tries = 0;; ++tries) {
            try {
                attempt();
                return;
            } catch (const std::exception&) {
                if (tries == 1000)
                    throw;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    };
    const auto replace = [&](const fs::path& p, const std::string& by) {
        once([&] {
            fs::remove(p);
            // A removal still pending while the file is open counts as none.
            if (fs::exists(p))
                throw std::runtime_error("still there");
        });
        fs::copy_file(by, p);
    };
    const struct {
        std::string second;
        std::function<void(const fs::path&)> change;
    } cases[] = {
        {"edge/jd_missing-sos.jpg", [&](const fs::path& p) { replace(p, photo); }},
        {"edge/ljt_testorig.jpg", [&](const fs::path& p) { replace(p, broken); }},
        {"edge/ljt_testorig.jpg",
         [&](const fs::path& p) { once([&] { test::writeBytes(p.string(), test::readBytes(other)); }); }},
        {"edge/ljt_testorig.jpg", [&](const fs::path& p) { once([&] { fs::resize_file(p, fs::file_size(p) / 2); }); }},
        {"edge/ljt_testorig.jpg",
         [&](const fs::path& p) {
             once([&] {
                 fs::remove(p);
                 if (fs::exists(p))
                     throw std::runtime_error("still there");
             });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        const auto [ahead, inTurn] =
            bothWays({"edge/eo_Landscape_6.jpg", c.second}, {{"300", "1"}}, [&](int call, BatchRun&, AheadRun& place) {
                if (call == 1)
                    c.change(place.window.items.at(1));
            });
        expectSame(ahead, inTurn);
    }
}

TEST(WorkAhead_Run, AStopGivesUpTheWorkAheadAndLeavesNothingOfIt)
{
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Ja" : "Nein");
        AheadRun place(kPhotos);
        place.window.answerYes = yes;
        const Outcome outcome = place.run(true, {{"300", "1"}}, [](int call, BatchRun& batch) {
            if (call == 2)
                batch.SBuSTOPClick();
        });
        EXPECT_EQ(outcome.error, "");
        EXPECT_EQ(place.window.questions.size(), 1u);
        // Nothing is reserved for a decode or kept for later any more.
        EXPECT_EQ(DecodeBudget::shared().reserved(), 0);
        EXPECT_EQ(DecodeBudget::shared().reservedForLater(), 0);
        if (yes) {
            // Both outputs deleted, and nothing else was left in the folder.
            EXPECT_FALSE(outcome.outputFolderLeft);
        } else {
            ASSERT_EQ(outcome.outputs.size(), 2u);
            EXPECT_EQ(outcome.outputs[0].first, "Komprimiert/klein_" + itemName(0, kPhotos[0]));
            EXPECT_EQ(outcome.outputs[1].first, "Komprimiert/klein_" + itemName(1, kPhotos[1]));
        }
    }
}

TEST(WorkAhead_Run, TheOutputFolderGoneOrSwappedDuringTheRunEndsAsWithoutWorkAhead)
{
    // Before the third file's turn, with the files after it in flight. What
    // a system refuses (Windows removes no folder that is held open) is
    // left as it is, in both runs alike.
    const struct {
        const char* label;
        std::function<void(const fs::path& folder)> change;
    } cases[] = {
        {"removed",
         [](const fs::path& folder) {
             std::error_code ignored;
             fs::remove_all(folder / "Komprimiert", ignored);
         }},
        {"replaced by a link to the source folder",
         [](const fs::path& folder) {
             std::error_code ignored;
             fs::rename(folder / "Komprimiert", folder / "alt", ignored);
             if (!ignored)
                 fs::create_directory_symlink(".", folder / "Komprimiert", ignored);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto [ahead, inTurn] = bothWays(kPhotos, {{"300", "1"}}, [&](int call, BatchRun&, AheadRun& place) {
            if (call == 2)
                c.change(place.dir.path());
        });
        expectSame(ahead, inTurn);
        // No source was replaced through the link.
        EXPECT_TRUE(ahead.sourcesIntact);
        EXPECT_TRUE(inTurn.sourcesIntact);
    }
}

}  // namespace
}  // namespace fotoschlank
