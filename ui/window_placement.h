// Where a window opens on a screen: at its design place and size where that
// lies wholly within the screen's available area; otherwise moved, and if it
// must, shrunk towards its smallest size, so that it does. Rectangles are
// outer ones, frame included.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace fotoschlank {

// The outer rectangle for a window designed at `design` that can shrink to
// `smallest`, on a screen whose free area is `available`. A screen smaller
// than even the smallest size gets the window at its top left corner, so
// that the title bar stays in reach.
QRect placeWithin(const QRect& design, const QSize& smallest, const QRect& available);

// Moves and sizes a top-level window that is not yet shown: its client area
// of `designClient` at `designPos` (the frame's corner) where that fits the
// screen there, else as placeWithin() says. The frame is taken as
// `frameExtra` before the window system has drawn one.
void placeOnScreen(QWidget& window, QPoint designPos, QSize designClient, QSize frameExtra);

}  // namespace fotoschlank
