/*
 * Checks that runInOrder spreads work over several threads yet hands the results over one by one
 * in index order. Each test fills a JobCallbacks with small functions that record what happened,
 * runs it and then compares the records. The later tests also pass a thread starter that gives out
 * after a chosen number of threads, which makes a shortage of threads repeatable. The records are
 * mostly plain variables without a lock, so the tests rely on deliveries never overlapping.
 */
#include "cli/job_runner.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace fotoschlank::cli {
namespace {

// Early indexes take longest, so with several jobs they finish last: the
// delivery order must still be 0, 1, 2, ...
void slowFirst(std::size_t index, std::size_t count)
{
    // With 17 indexes the first sleeps 34 ms and the last 2 ms. The index must be below the count,
    // or the unsigned difference would wrap round to a huge wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * (count - index)));
}

TEST(JobRunner_RunInOrder, DeliversEveryIndexOnceInOrderWhateverTheJobs)
{
    constexpr std::size_t count = 17;
    // From a single job to more jobs than the 17 indexes.
    for (const unsigned jobs : {1u, 2u, 4u, 32u}) {
        // Each index writes its own element, so the workers need no lock; -1 marks work not yet
        // done and never equals a square.
        std::vector<int> results(count, -1);
        std::vector<std::size_t> delivered;
        std::atomic<int> calls{0};
        std::size_t lastFinished = 0;
        JobCallbacks callbacks;
        callbacks.work = [&](std::size_t i) {
            ++calls;
            slowFirst(i, count);
            results[i] = static_cast<int>(i * i);
        };
        callbacks.deliver = [&](std::size_t i) {
            EXPECT_EQ(results[i], static_cast<int>(i * i)) << "delivered before its work was done";
            delivered.push_back(i);
        };
        callbacks.progress = [&](std::size_t finished) {
            EXPECT_GE(finished, lastFinished);
            // A result can be finished while it waits for an earlier one, so the finished count
            // may run ahead of the deliveries but never behind them.
            EXPECT_GE(finished, delivered.size());
            lastFinished = finished;
        };
        runInOrder(count, jobs, callbacks);

        EXPECT_EQ(calls.load(), static_cast<int>(count)) << "jobs " << jobs;
        ASSERT_EQ(delivered.size(), count) << "jobs " << jobs;
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(delivered[i], i) << "jobs " << jobs;
        EXPECT_EQ(lastFinished, count);
    }
}

TEST(JobRunner_RunInOrder, SeveralJobsReallyRunAtOnce)
{
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    JobCallbacks callbacks;
    callbacks.work = [&](std::size_t) {
        const int now = ++running;
        // Raises the maximum without a lock: a failed exchange reloads `seen`, and the loop ends
        // once the value is stored or another worker has stored one at least as high.
        for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
        }
        // Wait (bounded) for a second worker to join, so the overlap does not
        // depend on the scheduler's luck.
        for (int i = 0; i < 2000 && most.load() < 2; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Comes after the wait, so the first worker still counts when the second arrives. Without
        // an overlap the wait gives up after 2000 * 5 ms, about 10 seconds, and the test fails
        // instead of hanging.
        --running;
    };
    callbacks.deliver = [](std::size_t) {};
    runInOrder(4, 2, callbacks);
    // Four indexes are waiting, so this also shows that two jobs never become three.
    EXPECT_EQ(most.load(), 2);
}

TEST(JobRunner_RunInOrder, NothingToDo)
{
    bool called = false;
    JobCallbacks callbacks;
    callbacks.work = [&](std::size_t) { called = true; };
    callbacks.deliver = [&](std::size_t) { called = true; };
    runInOrder(0, 4, callbacks);
    EXPECT_FALSE(called);
}

TEST(JobRunner_RunInOrder, AFailingIndexIsRethrownAfterTheEarlierOnesWereDelivered)
{
    std::vector<std::size_t> delivered;
    JobCallbacks callbacks;
    callbacks.work = [](std::size_t i) {
        if (i == 3)
            throw std::runtime_error("kaputt");
    };
    callbacks.deliver = [&](std::size_t i) { delivered.push_back(i); };
    // With three jobs, indexes after 3 may already have been worked on; their results must still
    // not be delivered.
    EXPECT_THROW(runInOrder(10, 3, callbacks), std::runtime_error);
    EXPECT_EQ(delivered, (std::vector<std::size_t>{0, 1, 2}));
}

// Starts real threads until `available` are running, then fails as the system
// does when a memory limit leaves no room for another thread's stack.
WorkerStarter limitedStarter(int available, int& started)
{
    // The counter is held by reference and must outlive the starter. It counts the threads ever
    // started and never goes down when one ends.
    return [available, &started](std::function<void()> body) {
        if (started == available)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        ++started;
        return std::thread(std::move(body));
    };
}

TEST(JobRunner_Workers, AtMostOnePerIndexAndNeverMoreThanTheMost)
{
    JobCallbacks callbacks;
    callbacks.work = [](std::size_t) {};
    callbacks.deliver = [](std::size_t) {};
    int started = 0;
    // Three indexes can keep no more than three workers busy, whatever number is asked for.
    EXPECT_EQ(runInOrder(3, 5000, callbacks, limitedStarter(1000, started)), 3u);
    EXPECT_EQ(started, 3);
    started = 0;
    // Indexes, wanted jobs and available threads are all plentiful here, so only the fixed upper
    // bound can set the result.
    EXPECT_EQ(runInOrder(500, 5000, callbacks, limitedStarter(1000, started)), kMostWorkers);
    EXPECT_EQ(started, static_cast<int>(kMostWorkers));
}

TEST(JobRunner_Workers, AWorkerThatCannotStartLowersTheParallelismOnly)
{
    constexpr std::size_t count = 40;
    for (const int available : {0, 1, 5}) {
        SCOPED_TRACE(available);
        std::vector<int> results(count, -1);
        std::vector<std::size_t> delivered;
        JobCallbacks callbacks;
        callbacks.work = [&](std::size_t i) { results[i] = static_cast<int>(i) + 1; };
        callbacks.deliver = [&](std::size_t i) {
            EXPECT_EQ(results[i], static_cast<int>(i) + 1);
            delivered.push_back(i);
        };
        int started = 0;
        unsigned ran = 0;
        // The starter's exception must not get out: the run goes on with the threads it has, down
        // to none at all.
        ASSERT_NO_THROW(ran = runInOrder(count, 5000, callbacks, limitedStarter(available, started)));
        // The result is the number of threads really started, so 0 means that the calling thread
        // did all the work.
        EXPECT_EQ(ran, static_cast<unsigned>(available));
        ASSERT_EQ(delivered.size(), count);
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(delivered[i], i);
    }
}

TEST(JobRunner_Workers, WithoutThreadsEachResultIsDeliveredAsSoonAsItIsDone)
{
    // The calling thread works one index at a time, so a long run still
    // reports file by file.
    std::vector<std::size_t> order;
    JobCallbacks callbacks;
    // 100 and up stands for work, the bare index for its delivery. Both can share one unlocked
    // list because no second thread is ever started.
    callbacks.work = [&](std::size_t i) { order.push_back(100 + i); };
    callbacks.deliver = [&](std::size_t i) { order.push_back(i); };
    int started = 0;
    runInOrder(3, 4, callbacks, limitedStarter(0, started));
    EXPECT_EQ(order, (std::vector<std::size_t>{100, 0, 101, 1, 102, 2}));
}

}  // namespace
}  // namespace fotoschlank::cli
