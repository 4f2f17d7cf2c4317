// The number of JPEG files in a whole folder tree, as a run with the check
// box "Unterordner einbeziehen" takes them, counted on a thread of the pool
// so that the window never freezes over a large tree. The result arrives on
// the UI thread; a count that a newer one replaced is dropped.
#pragma once

#include <string>

#include <QObject>

namespace fotoschlank {

class TreeJpegCount : public QObject {
    Q_OBJECT

public:
    explicit TreeJpegCount(QObject* parent = nullptr) : QObject(parent) {}

    // Counts the tree below the folder at `nativeFolder`.
    void start(const std::string& nativeFolder);
    // Forgets the count under way, if any.
    void cancel() { ++generation_; }

signals:
    void counted(int count);

private:
    int generation_ = 0;
};

// The count label's text with the tree's count: "Anzahl der JPG-Dateien = 12"
// and, on a line of its own so that it fits the label, "(mit Unterordnern 240)".
QString treeJpegCountCaption(const QString& folderCaption, int treeCount);

}  // namespace fotoschlank
