#include "cli/open_file_share.h"

#include <string>

#include <gtest/gtest.h>

namespace fotoschlank::cli {
namespace {

TEST(OpenFileShare_Share, WorkersFirstThenOutputsWaitingNeverMoreThanLeftOrWanted)
{
    struct Case {
        std::int64_t left;
        int perFile;
        unsigned wantedWorkers;
        std::size_t wantedWaiting;
        unsigned workers;
        std::size_t waiting;
    };
    const Case cases[] = {
        {1000, 2, 4, 12, 4, 12},  // a usual limit: as wanted
        {4, 2, 1, 3, 1, 2},       // ulimit -n 8 beside stdin, stdout, stderr and the output folder
        {4, 2, 4, 12, 2, 0},      // the same with --jobs 4: two workers, outputs put in place at once
        {5, 2, 4, 12, 2, 1},      // one more: one output may wait
        {3, 2, 1, 3, 1, 1},       // one worker, one output waiting
        {2, 2, 4, 12, 1, 0},      // just one file at a time
        {1, 2, 1, 3, 0, 0},       // not even one file
        {0, 2, 1, 3, 0, 0},       // nothing left at all
        {7, 4, 2, 6, 1, 3},       // a source beyond the path limit takes two folders on the way
        {8, 4, 2, 6, 2, 0},       // two such workers
        {3, 4, 1, 3, 0, 0},       // too few for one of them
        {10, 2, 4, 0, 4, 0},      // a tree run, whose workers put their outputs in place
        {10, 2, 0, 0, 0, 0},      // no file at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " left, " + std::to_string(c.perFile) + " per file, " +
                     std::to_string(c.wantedWorkers) + " workers wanted");
        const OpenFileShare share = shareOpenFiles(c.left, c.perFile, c.wantedWorkers, c.wantedWaiting);
        EXPECT_EQ(share.workers, c.workers);
        EXPECT_EQ(share.waitingOutputs, c.waiting);
        EXPECT_LE(std::int64_t{share.workers} * c.perFile + static_cast<std::int64_t>(share.waitingOutputs), c.left);
    }
}

}  // namespace
}  // namespace fotoschlank::cli
