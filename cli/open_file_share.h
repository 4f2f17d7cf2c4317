// The files a run may hold open at once, shared out before it starts, so
// that under a low limit of open files (`ulimit -n`) no file fails for want
// of one: fewer files are worked on at once and fewer outputs wait for
// their commit, and the outputs are the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fotoschlank::cli {

struct OpenFileShare {
    unsigned workers = 0;            // 0: not even one file can be done
    std::size_t waitingOutputs = 0;  // outputs handed over and not yet in place
    std::int64_t left = 0;           // the files the process could still open
    int perFile = 0;                 // what one worker's file holds open at most
};

// `left` files may still be opened. Each worker takes `perFile` of them, each
// output waiting for its commit one. Workers come first, as the work is
// bound by the cores; what is left lets outputs wait. Never more than
// wanted.
OpenFileShare shareOpenFiles(std::int64_t left, int perFile, unsigned wantedWorkers, std::size_t wantedWaiting);

// The same for a run over the source paths `sources`, from what the process
// can still open now (its output folders open already). One file holds its
// source and its output open, and the folders on the way to a source with a
// long path (platform/open_files.h).
OpenFileShare shareOpenFilesOfRun(const std::vector<std::string>& sources, unsigned wantedWorkers,
                                  std::size_t wantedWaiting);

// The run's message when not even one file can be done: "Die Grenze der
// gleichzeitig geöffneten Dateien (ulimit -n) ist zu niedrig: ...".
std::string tooFewOpenFiles(const OpenFileShare& share);

}  // namespace fotoschlank::cli
