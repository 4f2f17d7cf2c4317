// What the tests of the built fotoschlank-batch share: the tool, the test
// data, its manual page, djpeg, and the message of an output folder that cannot be used.
#pragma once

#include <filesystem>
#include <string>

namespace fotoschlank::test {

inline const std::string kTool = FOTOSCHLANK_BATCH;
// libjpeg-turbo's djpeg of this system, the independent judge of outputs.
inline const std::string kDjpeg = FOTOSCHLANK_DJPEG;
inline const std::filesystem::path kData = FOTOSCHLANK_TESTDATA;
inline const std::filesystem::path kManualPage = FOTOSCHLANK_MANUAL_PAGE;
inline const std::string kNoFolder = "Es gab ein Problem beim Erstellen des Ordners für die neuen Bilddateien!";

}  // namespace fotoschlank::test
