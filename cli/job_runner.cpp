#include "cli/job_runner.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <vector>

namespace fotoschlank::cli {

namespace {

std::jthread startThread(std::function<void(std::stop_token)> body)
{
    return std::jthread(std::move(body));
}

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
    std::atomic<std::size_t> next{0};

    // Does the next index; false when none is left.
    auto doOne = [&]() -> bool {
        const std::size_t index = next.fetch_add(1);
        if (index >= count)
            return false;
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
    auto worker = [&](std::stop_token stop) {
        while (!stop.stop_requested() && doOne()) {
        }
    };

    const std::size_t wanted = std::min<std::size_t>({std::max(jobs, 1u), count, kMostWorkers});
    const WorkerStarter& start = startWorker ? startWorker : WorkerStarter(&startThread);
    // When delivering throws, leaving this scope stops and joins the workers:
    // each finishes its current index and takes no further one.
    std::vector<std::jthread> workers;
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
