// Whole files shrunk into memory ahead of their turn, on a pool of worker
// threads: the window's run hands each file over with the numbers its
// fields hold at that moment, and at the file's turn takes what was made
// (engine/prepared_shrink.h). Nothing ahead writes a file, and whatever
// fails ahead is forgotten: the turn meets the failure again by itself.
//
// Each decode ahead reserves its cost in the run's one decode budget; an
// encoding that waits for its turn is kept there too, as memory for later
// that is given back (and the file shrunk anew at its turn) as soon as a
// decode would have to wait for it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/decode_budget.h"
#include "engine/prepared_shrink.h"

namespace fotoschlank {

class WorkAhead {
public:
    // `workers` threads, started as work comes; a thread that the system
    // cannot give only means less work is done ahead.
    explicit WorkAhead(unsigned workers, DecodeBudget& budget = DecodeBudget::shared());
    ~WorkAhead();
    WorkAhead(const WorkAhead&) = delete;
    WorkAhead& operator=(const WorkAhead&) = delete;

    // Begins `source` with the numbers read for it now, unless it was begun.
    void begin(const std::string& source, const ShrinkValues& values);

    // Whether `source` was begun and not yet taken or dropped.
    bool holds(const std::string& source) const;

    // Whether a worker has done `source` (for tests).
    bool finished(const std::string& source) const;

    // How many files are begun and not yet taken.
    std::size_t inFlight() const;

    // The work for `source`, waited for until a worker has done it; nothing
    // when there is none, it failed, or it was to be copied. Work begun for the
    // files before it, which the run passed by, is dropped.
    std::optional<PreparedShrink> take(const std::string& source);

    // Drops every file begun: a worker gives up at its next step. Returns
    // when none works on a dropped file any more.
    void drop() noexcept;

private:
    struct Job {
        std::string source;
        ShrinkValues values;
        std::atomic<bool> cancelled{false};
        bool started = false;
        bool finished = false;
        std::optional<PreparedShrink> prepared;
    };

    void work();
    void startWorkerIfNeeded();
    void reclaim();

    const unsigned workers_;
    DecodeBudget& budget_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::shared_ptr<Job>> jobs_;  // in the order they were begun
    int running_ = 0;                        // workers inside a job
    // The workers' stop: a flag under mutex_, woken by changed_, then a join.
    // Not std::jthread's stop token: waiting on it with condition_variable_any
    // goes through a stop_callback whose removal waits on a semaphore, and
    // with mingw-w64's libstdc++ (no futex) that wait can miss its release
    // and hang for good when the workers end.
    bool stopping_ = false;
    std::vector<std::thread> threads_;
    // Declared last: unregistered before anything above goes.
    std::optional<DecodeBudget::Reclaimer> reclaimer_;
};

}  // namespace fotoschlank
