#include "cli/job_runner.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace fotoschlank::cli {

void runInOrder(std::size_t count, unsigned jobs, const JobCallbacks& callbacks)
{
    if (count == 0)
        return;

    // Declared before the workers so that they outlive them.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<bool> done(count, false);
    std::vector<std::exception_ptr> failures(count);
    std::size_t finished = 0;
    std::atomic<std::size_t> next{0};

    auto worker = [&](std::stop_token stop) {
        while (!stop.stop_requested()) {
            const std::size_t index = next.fetch_add(1);
            if (index >= count)
                return;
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
        }
    };

    const std::size_t threads = std::clamp<std::size_t>(jobs, 1, count);
    // When delivering throws, leaving this scope stops and joins the workers:
    // each finishes its current index and takes no further one.
    std::vector<std::jthread> workers;
    workers.reserve(threads);
    for (std::size_t t = 0; t < threads; ++t)
        workers.emplace_back(worker);

    std::size_t delivered = 0;
    std::size_t reported = 0;
    std::unique_lock lock(mutex);
    while (delivered < count) {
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
        lock.lock();
    }
}

}  // namespace fotoschlank::cli
