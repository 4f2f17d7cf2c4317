// A folder tree in the order a run takes it: below the chosen folder every
// folder is entered, in the folder view's order of names, and a folder's
// subfolders (with all below them) come before its own files, as the view
// puts folders before files. Without Qt, for the tool and the window alike.
//
// Not entered: folders named "Komprimiert" in any case (outputs of this
// program, never sources), links and junctions to folders, hidden folders
// (never listed), and a folder that is one already entered (the same device
// and inode, or volume and file index: a bind mount of a folder above), so
// that a tree with a loop ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fotoschlank {

struct TreeFolder {
    // Relative to the chosen folder with the system's separator ("Tag 1",
    // "Tag 1/Abend"); empty for the chosen folder itself.
    std::string relative;
    std::string path;  // absolute
    // 0, or the system error of a folder that could not be listed: then it
    // has no files and nothing below it was entered.
    int error = 0;
    // The names of its entries that are no folders, in the view's order,
    // and their sizes in bytes as listed, in the same order.
    std::vector<std::string> files;
    std::vector<std::uint64_t> fileSizes;
};

// The folders of the tree below the absolute `top`, `top` itself last, each
// after the folders below it.
std::vector<TreeFolder> listFolderTree(const std::string& top);

// `relative` + separator + `name`, or `name` alone at the top.
std::string relativePathOf(const std::string& relative, const std::string& name);

}  // namespace fotoschlank
