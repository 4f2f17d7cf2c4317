// The count label with further photos: the JPEG count as it always was, and
// the folder's other photos (HEIC files, JPEGs named .jpeg, .jpe or .jfif)
// beside it when there are any.
#pragma once

#include <string>

#include <QString>

class QLabel;

namespace fotoschlank {

class ShellListView;

// The photos a run takes that the JPEG count leaves out.
struct FurtherPhotos {
    int heics = 0;
    int others = 0;  // JPEGs by another name

    int total() const { return heics + others; }
};

// Counts a further photo's name, if it is one.
void countFurtherPhoto(FurtherPhotos& further, const std::string& name);

// The further photos among the view's items.
FurtherPhotos countFurtherPhotoItems(const ShellListView& view);

// "5 HEIC" when they are all HEIC files, else "5 weitere Fotos" ("1 weiteres Foto").
QString furtherPhotosText(const FurtherPhotos& further);

// jpegCountCaption(jpegs) without further photos; with them, for example
// "Anzahl der JPG-Dateien = 12 (+ 5 HEIC)" or "... = 12 (+ 5 weitere Fotos)".
QString photoCountCaption(int jpegs, const FurtherPhotos& further);

// Shows photoCountCaption in the label: on one line where it fits, else
// broken before "(+", and only where two lines do not fit either in a
// smaller font. Without further photos the label shows the JPEG count as
// always. A `treeLine` (the whole tree's count) goes on a line of its own below.
void showPhotoCount(QLabel& label, int jpegs, const FurtherPhotos& further, const QString& treeLine = {});

}  // namespace fotoschlank
