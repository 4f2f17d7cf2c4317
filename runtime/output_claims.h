// The output names one run has given out. Two sources of a folder can map to
// one output name (IMG_0001.HEIC and IMG_0001.HEIC.jpg both give
// klein_IMG_0001.HEIC.jpg); the later would silently replace the earlier's
// output, so it is refused with a message naming the earlier instead.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace fotoschlank {

class OutputClaims {
public:
    // Claims `outputPath` for `source` (names as the run shows them). Nothing
    // when it was free or is `source`'s already; else the message for
    // `source`, naming the source that has it.
    std::optional<std::string> claim(const std::string& outputPath, const std::string& source);

    // Throws ESameOutput with that message.
    void claimOrThrow(const std::string& outputPath, const std::string& source);

    void clear() { owners_.clear(); }

private:
    std::map<std::string, std::string> owners_;
};

}  // namespace fotoschlank
