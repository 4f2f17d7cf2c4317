#include "cli/job_runner.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace fotoschlank::cli {

namespace {

std::thread startThread(std::function<void()> body)
{
    return std::thread(std::move(body));
}

// The workers, stopped and joined when the run leaves, also by an exception.
// The stop is a flag under the run's mutex, not std::jthread's stop token:
// mingw-w64's libstdc++ builds that on atomic waits without a futex, and such
// a wait can miss its wake-up and hang the join.
class Workers {
public:
    Workers(std::mutex& mutex, bool& stopping) : mutex_(mutex), stopping_(stopping) {}
    ~Workers()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        for (auto& thread : threads_)
            thread.join();
    }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    std::vector<std::thread>& threads() { return threads_; }

private:
    std::mutex& mutex_;
    bool& stopping_;
    std::vector<std::thread> threads_;
};

}  // namespace

unsigned runInOrder(std::size_t count, unsigned jobs, const JobCallbacks& callbacks, const WorkerStarter& startWorker)
{
    if (count == 0)
        return 0;

    // Declared before the workers so that they outlive them.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<bool> done(count, false);
    std::vector<std::exception_ptr> failures(count);
    std::size_t finished = 0;
    std::size_t next = 0;
    bool stopping = false;

    // Does the next index; false when none is left or the run is stopped.
    auto doOne = [&]() -> bool {
        std::size_t index = 0;
        {
            const std::lock_guard lock(mutex);
            if (stopping || next >= count)
                return false;
            index = next++;
        }
        std::exception_ptr failure;
        try {
            callbacks.work(index);
        } catch (...) {
            failure = std::current_exception();
        }
        {
            const std::lock_guard lock(mutex);
            failures[index] = failure;
            done[index] = true;
            ++finished;
        }
        changed.notify_one();
        return true;
    };
    auto worker = [&] {
        while (doOne()) {
        }
    };

    const std::size_t wanted = std::min<std::size_t>({std::max(jobs, 1u), count, kMostWorkers});
    const WorkerStarter& start = startWorker ? startWorker : WorkerStarter(&startThread);
    // When delivering throws, leaving this scope stops and joins the workers:
    // each finishes its current index and takes no further one.
    Workers running(mutex, stopping);
    std::vector<std::thread>& workers = running.threads();
    workers.reserve(wanted);
    for (std::size_t t = 0; t < wanted; ++t) {
        try {
            workers.push_back(start(worker));
        } catch (const std::system_error&) {
            break;  // the system has no more threads to give: go on with fewer
        }
    }

    std::size_t delivered = 0;
    std::size_t reported = 0;
    while (delivered < count) {
        if (workers.empty())
            doOne();
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return finished > reported; });
        reported = finished;
        std::size_t ready = delivered;
        while (ready < count && done[ready])
            ++ready;
        lock.unlock();
        if (callbacks.progress)
            callbacks.progress(reported);
        for (; delivered < ready; ++delivered) {
            if (failures[delivered])
                std::rethrow_exception(failures[delivered]);
            callbacks.deliver(delivered);
        }
    }
    return static_cast<unsigned>(workers.size());
}

}  // namespace fotoschlank::cli
