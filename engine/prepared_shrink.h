// One file shrunk into memory ahead of its turn: read, decoded, upright,
// within the pixel limit and encoded within the size target, with the
// numbers of the moment its work began. Nothing of it is written: the file's
// turn writes it, when nothing has changed since (engine/shrink.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/decode_budget.h"
#include "engine/shrink_result.h"
#include "engine/shrink_settings.h"
#include "platform/readable_file.h"

namespace fotoschlank {

struct PreparedShrink {
    platform::FileStatus source;  // as it was read
    ShrinkValues values;          // the numbers the work was done with
    std::vector<std::uint8_t> encoded;
    ShrinkResult result;  // what the turn reports when it writes `encoded`
    // The encoding's bytes in the run's budget while they wait for the turn.
    std::optional<DecodeBudget::Reservation> held;
    bool used = false;  // set by the turn that wrote it
};

// Shrinks `source` into memory with `values`. Nothing when the file is to
// be copied (a copy is made at its turn) or when `cancelled` was set before
// one of its steps. Throws what the steps throw; the turn meets the same
// failure by itself.
std::optional<PreparedShrink> prepareShrink(const std::string& source, const ShrinkValues& values,
                                            const std::atomic<bool>& cancelled);

}  // namespace fotoschlank
