// When the work ahead begins, what the next file's turn takes of it, and
// that dropping it leaves the next file to be done at its turn.
#include "engine/decode_ahead.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/shrink.h"
#include "tests/support/output_place.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_support.h"

namespace fotoschlank {
namespace {

class DecodeAheadTest : public ::testing::Test {
protected:
    ShrinkResult shrinkAhead(const std::string& fixture, const std::string& output, const Settings& numbers)
    {
        FixedSettings settings(numbers);
        const test::OutputPlace place = test::outputPlaceOf(dir.file(output));
        return shrinkFile(test::testdata(fixture), place.folder, place.name, settings, ahead);
    }

    std::vector<std::uint8_t> shrunkOnTheSpot(const std::string& fixture, const Settings& numbers)
    {
        const test::OutputPlace place = test::outputPlaceOf(dir.file("spot.jpg"));
        shrinkFile(test::testdata(fixture), place.folder, place.name, numbers);
        return test::readBytes(dir.file("spot.jpg"));
    }

    test::TempFolder dir;
    DecodeAhead ahead;
    const std::string first = "edge/eo_Landscape_6.jpg";
    const std::string second = "edge/ljt_testorig.jpg";
};

TEST_F(DecodeAheadTest, BeginsOnceAFileIsDecodedAndIsTakenAtTheNextTurn)
{
    const Settings numbers{300, 1000};
    ahead.setNext(test::testdata(second));
    shrinkAhead(first, "a.jpg", numbers);
    EXPECT_TRUE(ahead.holdsWork());
    shrinkAhead(second, "b.jpg", numbers);
    EXPECT_EQ(ahead.decodesTaken(), 1);
    EXPECT_FALSE(ahead.holdsWork());  // the last file: nothing after it
    EXPECT_EQ(test::readBytes(dir.file("b.jpg")), shrunkOnTheSpot(second, numbers));
}

TEST_F(DecodeAheadTest, ANewEarlyLimitIsDecodedAgain)
{
    // (A file changed after its work ahead: tests/run/decode_ahead_run_test.cpp.)
    const struct {
        const char* what;
        int secondLimit;
        int taken;
    } cases[] = {{"same", 300, 1}, {"limit", 200, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DecodeAhead fresh;
        const std::string next = dir.file(std::string("next_") + c.what + ".jpg");
        test::writeBytes(next, test::readBytes(test::testdata(second)));
        fresh.setNext(next);
        FixedSettings firstNumbers(Settings{300, 1000});
        const test::OutputPlace a = test::outputPlaceOf(dir.file("a.jpg"));
        shrinkFile(test::testdata(first), a.folder, a.name, firstNumbers, fresh);
        FixedSettings secondNumbers(Settings{c.secondLimit, 1000});
        const test::OutputPlace b = test::outputPlaceOf(dir.file("b.jpg"));
        shrinkFile(next, b.folder, b.name, secondNumbers, fresh);
        EXPECT_EQ(fresh.decodesTaken(), c.taken);
        EXPECT_EQ(test::readBytes(dir.file("b.jpg")), shrunkOnTheSpot(second, Settings{c.secondLimit, 1000}));
    }
}

TEST_F(DecodeAheadTest, NothingBeginsBeforeAFileOfTheRunWasDecoded)
{
    // A copy reads no pixel limit, and the work ahead decodes with the
    // limit read last: there is none yet.
    ahead.setNext(test::testdata(second));
    shrinkAhead(first, "a.jpg", Settings{300, 10'000'000});
    EXPECT_FALSE(ahead.holdsWork());
}

TEST_F(DecodeAheadTest, DroppedWorkLeavesTheNextFileToItsTurn)
{
    const Settings numbers{300, 1000};
    ahead.setNext(test::testdata(second));
    shrinkAhead(first, "a.jpg", numbers);
    ahead.discard();
    EXPECT_FALSE(ahead.holdsWork());
    // Forgotten with it: the run's last pixel limit, so nothing begins.
    ahead.setNext(test::testdata(first));
    shrinkAhead(second, "b.jpg", Settings{300, 10'000'000});
    EXPECT_FALSE(ahead.holdsWork());
    EXPECT_EQ(test::readBytes(dir.file("b.jpg")), test::readBytes(test::testdata(second)));
}

}  // namespace
}  // namespace fotoschlank
