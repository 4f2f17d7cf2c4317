// The count label with phone photos: the JPEG count as it always was, and
// the HEIC files of the folder beside it when there are any.
#pragma once

#include <QString>

class QLabel;

namespace fotoschlank {

class ShellListView;

// Items of the view whose file-name part passes the HEIC name rule.
int countHeicItems(const ShellListView& view);

// jpegCountCaption(jpegs) without HEIC files; with them, for example
// "Anzahl der JPG-Dateien = 12 (+ 5 HEIC)".
QString photoCountCaption(int jpegs, int heics);

// Shows photoCountCaption in the label: on one line where it fits, else
// broken before "(+", and only where two lines do not fit either in a
// smaller font. Without HEIC files the label shows the JPEG count as always.
// A `treeLine` (the whole tree's count) goes on a line of its own below.
void showPhotoCount(QLabel& label, int jpegs, int heics, const QString& treeLine = {});

}  // namespace fotoschlank
