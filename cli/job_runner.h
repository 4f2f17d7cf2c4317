// Running one piece of work per index on several threads while the caller sees
// the results strictly in index order, so the output of a run does not depend
// on how many threads did it.
#pragma once

#include <cstddef>
#include <functional>
#include <thread>

namespace fotoschlank::cli {

struct JobCallbacks {
    // Runs on a worker thread, once per index. It keeps its own result (for
    // example in a slot of a vector sized beforehand); an exception it throws
    // is rethrown on the calling thread when that index's turn comes.
    std::function<void(std::size_t index)> work;
    // Runs on the calling thread, for 0, 1, 2, ... in order, each as soon as
    // it and every index before it are done.
    std::function<void(std::size_t index)> deliver;
    // Runs on the calling thread whenever indexes have finished, before their
    // delivery, with the number finished so far; optional.
    std::function<void(std::size_t finished)> progress;
};

// More workers than this only cost memory: the work is bound by the cores.
inline constexpr unsigned kMostWorkers = 64;

// Starts one worker thread; throws std::system_error when the system has no
// thread to give (a memory or process limit). Tests replace it. The runner
// joins it; the body returns by itself once the work ends or is stopped.
using WorkerStarter = std::function<std::thread(std::function<void()> body)>;

// Workers take the next index from a shared counter. There are at most as
// many as indexes, `jobs` and kMostWorkers. A worker that cannot be started
// lowers the parallelism and never fails the run: with none at all the
// calling thread does the work itself, one index at a time. With jobs == 1
// the work is still done on one worker thread, so both paths are the same
// code. Returns the number of workers that ran.
unsigned runInOrder(std::size_t count, unsigned jobs, const JobCallbacks& callbacks,
                    const WorkerStarter& startWorker = {});

}  // namespace fotoschlank::cli
