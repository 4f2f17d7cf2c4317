// Running one piece of work per index on several threads while the caller sees
// the results strictly in index order, so the output of a run does not depend
// on how many threads did it.
#pragma once

#include <cstddef>
#include <functional>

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

// Workers take the next index from a shared counter. With jobs == 1 the work is
// still done on one worker thread, so both paths are the same code.
void runInOrder(std::size_t count, unsigned jobs, const JobCallbacks& callbacks);

}  // namespace fotoschlank::cli
