// The batch run's list over a folder tree, when the window's check box
// "Unterordner einbeziehen" is checked as the run lists the folder: every
// photo name of the tree on the JPEG list as its path relative to the chosen
// folder, in the order the run takes them, and for each the tree folder
// whose mirrored output folder it goes to. A folder that cannot be listed,
// or whose output folder cannot be made, fails alone: its files are passed
// over, and the run names it in one message at its end.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "run/run_engine.h"
#include "run/run_window.h"

namespace fotoschlank {

class TreeRunList {
public:
    // Lists the tree of Ordner and puts its JPEG files on the window's list.
    void fill(RunWindow& window, RunEngine& engine, const std::string& Ordner);

    // Before the file at `index` of the list: when it is in another folder
    // than the file before, that folder's output folder becomes the one
    // written into. False when its folder failed: the file is passed over.
    bool enter(int index, RunEngine& engine, const std::string& Ordner);

    // The output file's name in its mirrored folder, and its whole path.
    static std::string outputNameOf(const std::string& item);
    static std::string outputPathOf(const std::string& ZielOrdner, const std::string& item);

    // The message naming the folders that failed; empty when none did.
    std::string failureMessage() const;

private:
    std::vector<std::string> folders_;                         // of each list item, relative
    std::vector<std::pair<std::string, std::string>> failed_;  // folder, why
    int entered_ = -1;                                         // the index of the folder entered last
    bool enteredOk_ = false;
};

}  // namespace fotoschlank
