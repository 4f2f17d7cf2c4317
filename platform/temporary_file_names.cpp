/*
 * Builds names for temporary files and recognises them again by the same prefix and suffix, so
 * both functions must keep sharing these constants.
 */
#include "platform/temporary_file_names.h"

#include <random>

namespace fotoschlank::platform {

namespace {

constexpr const char* kTemporaryPrefix = ".fotoschlank-";
constexpr const char* kTemporarySuffix = ".tmp";

}  // namespace

std::string randomTemporaryName()
{
    // One generator per thread, seeded on first use, so no lock is needed.
    thread_local std::mt19937_64 random{std::random_device{}()};
    return kTemporaryPrefix + std::to_string(random()) + kTemporarySuffix;
}

bool isTemporaryName(const std::string& name)
{
    const std::string prefix = kTemporaryPrefix;
    const std::string suffix = kTemporarySuffix;
    // The strict size test demands at least one character between prefix (13) and suffix (4); what
    // stands there is not checked.
    return name.size() > prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace fotoschlank::platform
