// The photos of a whole folder tree, as a run with the check box
// "Unterordner einbeziehen" takes them: the JPEGs and the further photos counted apart,
// with their sizes as listed, found on a thread of the pool so that the window
// never freezes over a large tree. The result arrives on the UI thread; a
// count that a newer one replaced is dropped.
#pragma once

#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "engine/mail_fit.h"
#include "ui/shell/photo_count.h"

namespace fotoschlank {

struct TreePhotos {
    int jpegs = 0;  // by the JPEG rule
    FurtherPhotos further;
    std::vector<PhotoFile> files;  // every photo of the tree
};

// The photos of the tree below the folder at `nativeFolder`, listed now.
TreePhotos listTreePhotos(const std::string& nativeFolder);

class TreePhotoCount : public QObject {
    Q_OBJECT

public:
    explicit TreePhotoCount(QObject* parent = nullptr) : QObject(parent) {}

    // Counts the tree below the folder at `nativeFolder`.
    void start(const std::string& nativeFolder);
    // Forgets the count under way, if any.
    void cancel() { ++generation_; }

signals:
    void counted(const fotoschlank::TreePhotos& photos);

private:
    int generation_ = 0;
};

// The count label's line for the tree, below the folder's own count:
// "(mit Unterordnern 240)", with further photos "(mit Unterordnern 236 + 4 HEIC)"
// or "(mit Unterordnern 236 + 6 weitere Fotos)".
QString treeCountLine(int jpegs, const FurtherPhotos& further);

}  // namespace fotoschlank
