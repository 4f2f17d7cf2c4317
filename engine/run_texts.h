// The texts a run shows alike in the window and in the command-line tool.
#pragma once

#include <cstddef>
#include <string>

namespace fotoschlank {

// "Bin am Arbeiten! (k/n)": the run is at file k of n.
inline std::string workingStatus(std::size_t done, std::size_t total)
{
    return "Bin am Arbeiten! (" + std::to_string(done) + "/" + std::to_string(total) + ")";
}

// The output folder could not be created or used.
inline const std::string kOutputFolderProblem =
    "Es gab ein Problem beim Erstellen des Ordners für die neuen Bilddateien!";

}  // namespace fotoschlank
